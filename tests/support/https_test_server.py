#!/usr/bin/env python3
"""A local HTTPS server for the remote-configuration tests (standard library only).

Serves GET requests in one fault mode and prints "PORT <n>" once it listens on
127.0.0.1. Modes:
  body       200 with the bytes of --body
  status500  HTTP 500 with a short text
  big        200 with 5 MB, no Content-Length (the body ends when the connection closes)
  never      reads the request and never answers
  trickle    200 headers, then one byte of --body per second
  redirect   302 to --location
"""
import argparse
import http.server
import ssl
import sys
import threading
import time


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cert", required=True)
    parser.add_argument("--key", required=True)
    parser.add_argument("--mode", required=True)
    parser.add_argument("--body", default="")
    parser.add_argument("--location", default="")
    args = parser.parse_args()
    body = b""
    if args.body:
        with open(args.body, "rb") as f:
            body = f.read()

    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.0"

        def log_message(self, *unused):
            pass

        def do_GET(self):
            mode = args.mode
            if mode == "body":
                self.send_response(200)
                self.send_header("Content-Type", "application/json")
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)
            elif mode == "status500":
                text = b"server error"
                self.send_response(500)
                self.send_header("Content-Length", str(len(text)))
                self.end_headers()
                self.wfile.write(text)
            elif mode == "big":
                self.send_response(200)
                self.end_headers()
                chunk = b"x" * 65536
                try:
                    for _ in range(80):
                        self.wfile.write(chunk)
                except OSError:
                    pass
            elif mode == "never":
                time.sleep(120)
            elif mode == "trickle":
                self.send_response(200)
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                try:
                    for i in range(len(body)):
                        self.wfile.write(body[i:i + 1])
                        self.wfile.flush()
                        time.sleep(1)
                except OSError:
                    pass
            elif mode == "redirect":
                self.send_response(302)
                self.send_header("Location", args.location)
                self.send_header("Content-Length", "0")
                self.end_headers()

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    # A client that gives up mid-answer (a time-out, a refused body) is expected here.
    server.handle_error = lambda request, address: None
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(args.cert, args.key)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    print("PORT", server.server_address[1], flush=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    # Ends when the test closes standard input (or kills it).
    sys.stdin.read()
    server.shutdown()


if __name__ == "__main__":
    main()
