#!/usr/bin/env python3
"""A local HTTP server for the update tests, on 127.0.0.1 only.

Serves the files of the folder given as first argument. Two path prefixes
misbehave on purpose:
  /tronque/NAME  announces 100 bytes more than NAME holds, sends NAME and
                 closes the connection (a download cut short);
  /lent/NAME     sends NAME one byte every 50 ms (for cancelling).
Prints the port it listens on, then serves until killed.
"""
import http.server
import os
import sys
import time

ROOT = sys.argv[1]


class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def do_GET(self):
        path = self.path.split("?", 1)[0]
        mode = "plain"
        for prefix, name in (("/tronque/", "truncated"), ("/lent/", "slow")):
            if path.startswith(prefix):
                mode = name
                path = "/" + path[len(prefix):]
        file = os.path.join(ROOT, path.lstrip("/"))
        if not os.path.isfile(file):
            self.send_error(404, "File not found")
            return
        with open(file, "rb") as f:
            data = f.read()
        self.send_response(200)
        extra = 100 if mode == "truncated" else 0
        self.send_header("Content-Length", str(len(data) + extra))
        self.end_headers()
        if mode == "slow":
            for i in range(len(data)):
                self.wfile.write(data[i:i + 1])
                self.wfile.flush()
                time.sleep(0.05)
        else:
            self.wfile.write(data)
        self.wfile.flush()
        if mode == "truncated":
            self.close_connection = True


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
print(server.server_address[1], flush=True)
server.serve_forever()
