#!/usr/bin/python3
"""A stand-in for the cloud service: one HTTPS server on 127.0.0.1 with the
certificate the test made. It writes its port to a file once it listens,
answers every POST with the given status and body (the body in two pieces,
so the client must join them) and records each request (path, query, the
body's length and its start) as one JSON line. Ends after 60 s at most."""
import http.server
import json
import ssl
import sys
import threading
import time
import urllib.parse

port_file, cert, key, status, body, record = sys.argv[1:7]
status = int(status)


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        data = bytearray()
        while len(data) < length:
            chunk = self.rfile.read(min(1 << 20, length - len(data)))
            if not chunk:
                break
            data.extend(chunk)
        data = bytes(data)
        parsed = urllib.parse.urlsplit(self.path)
        with open(record, "a") as out:
            out.write(json.dumps({
                "path": parsed.path,
                "raw_query": parsed.query,
                "query": urllib.parse.parse_qs(parsed.query, keep_blank_values=True),
                "content_type": self.headers.get("Content-Type", ""),
                "length": len(data),
                "head": data[:200].decode("latin-1"),
                "tail": data[-100:].decode("latin-1"),
            }) + "\n")
        reply = body.encode()
        self.send_response(status)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(reply)))
        self.end_headers()
        half = len(reply) // 2
        self.wfile.write(reply[:half])
        self.wfile.flush()
        time.sleep(0.05)
        self.wfile.write(reply[half:])
        self.wfile.flush()


server = http.server.HTTPServer(("127.0.0.1", 0), Handler)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(cert, key)
server.socket = context.wrap_socket(server.socket, server_side=True)
threading.Timer(60, server.shutdown).start()
with open(port_file + ".tmp", "w") as out:
    out.write(str(server.server_address[1]))
import os
os.rename(port_file + ".tmp", port_file)
try:
    server.serve_forever()
except Exception:
    pass
