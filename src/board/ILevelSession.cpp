/*
 * Holds the one published session pointer, null until SetCurrent is called; the session is not
 * owned here.
 */
#include "board/ILevelSession.h"

namespace tb {
namespace {

ILevelSession*& current() {
    static ILevelSession* session = nullptr;
    return session;
}

}  // namespace

ILevelSession* ILevelSession::Current() {
    return current();
}

void ILevelSession::SetCurrent(ILevelSession* session) {
    current() = session;
}

}  // namespace tb
