#!/usr/bin/env python3
# serve.py [--bind ADDRESS] [--port N] FOLDER: serves the built page as a web
# host would, each file gzipped when the browser accepts it (compressed once,
# kept while the file is unchanged). Port 0 lets the system pick one; the
# "port N" line on standard output names it. Used by scripts/web.sh and the
# browser tests (tests/web/harness.js).
import argparse
import email.utils
import gzip
import http.server
import os
import sys
import threading
import urllib.parse

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".json": "application/json",
    ".webmanifest": "application/manifest+json",
    ".png": "image/png",
    ".svg": "image/svg+xml",
    ".css": "text/css; charset=utf-8",
    ".txt": "text/plain; charset=utf-8",
}
STORED_AS_IS = {".png"}  # compressed already


class CompressedFiles:
    """Each file's gzip form, by path, with the modification time and size it was made from."""

    def __init__(self):
        self.lock = threading.Lock()
        self.files = {}

    def get(self, path, stat):
        key = (stat.st_mtime_ns, stat.st_size)
        with self.lock:
            kept = self.files.get(path)
        if kept and kept[0] == key:
            return kept[1]
        with open(path, "rb") as file:
            data = gzip.compress(file.read(), compresslevel=9, mtime=0)
        with self.lock:
            self.files[path] = (key, data)
        return data


class Handler(http.server.BaseHTTPRequestHandler):
    root = "."
    compressed = CompressedFiles()
    protocol_version = "HTTP/1.1"

    def do_GET(self):
        self.answer(with_body=True)

    def do_HEAD(self):
        self.answer(with_body=False)

    def local_path(self):
        relative = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
        parts = [part for part in relative.split("/") if part not in ("", ".", "..")]
        path = os.path.join(self.root, *parts)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        return path

    def answer(self, with_body):
        path = self.local_path()
        try:
            stat = os.stat(path)
        except OSError:
            self.send_error(404)
            return
        modified = email.utils.formatdate(stat.st_mtime, usegmt=True)
        if self.headers.get("If-Modified-Since") == modified:
            self.send_response(304)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        extension = os.path.splitext(path)[1].lower()
        gzipped = extension not in STORED_AS_IS and "gzip" in self.headers.get("Accept-Encoding", "")
        if gzipped:
            body = self.compressed.get(path, stat)
        else:
            with open(path, "rb") as file:
                body = file.read()
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(extension, "application/octet-stream"))
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Last-Modified", modified)
        self.send_header("Cache-Control", "no-cache")
        self.send_header("Vary", "Accept-Encoding")
        if gzipped:
            self.send_header("Content-Encoding", "gzip")
        self.end_headers()
        if with_body:
            self.wfile.write(body)


def main():
    parser = argparse.ArgumentParser(description="Serves a folder, gzipped, as a web host would.")
    parser.add_argument("--bind", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=8000)
    parser.add_argument("folder")
    options = parser.parse_args()
    Handler.root = os.path.abspath(options.folder)
    server = http.server.ThreadingHTTPServer((options.bind, options.port), Handler)
    server.daemon_threads = True
    print(f"Serving {Handler.root} on {options.bind} port {server.server_address[1]}", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
