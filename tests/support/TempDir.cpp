/*
 * Creates a uniquely named folder under the system's temporary path and deletes it with its
 * contents when the object goes away.
 */
#include "support/TempDir.h"

#include <stdlib.h>

#include <stdexcept>

namespace tb::test {

TempDir::TempDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tumbleberry-test-XXXXXX").string();
    // mkdtemp rewrites the X's in place, so the pattern holds the real path afterwards.
    if (!mkdtemp(pattern.data())) {
        throw std::runtime_error("cannot create a temporary folder");
    }
    path_ = pattern;
}

TempDir::~TempDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

}  // namespace tb::test
