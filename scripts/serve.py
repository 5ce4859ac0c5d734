#!/usr/bin/env python3
# serve.py [--bind ADDRESS] [--port N] [--isolated] [--missing FILE]...
#          [--damage FILE]... FOLDER
# Serves the built page as a web host would, each file gzipped when the
# browser accepts it (compressed once, kept while the file is unchanged). Port
# 0 lets the system pick one; the "port N" line on standard output names it.
# For the browser tests, whatever the engine: --isolated sends the headers
# that make the page cross-origin isolated, --missing answers 404 for a file
# of the folder, --damage serves one cut to half its length with some bytes
# flipped. A request path that does not decode to a file name (a NUL, a bad
# %-escape, bytes that are not UTF-8) gets 400. Used by scripts/web.sh and the
# browser tests (tests/web/harness.js).
import argparse
import email.utils
import gzip
import http.server
import os
import re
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
ISOLATION_HEADERS = {"Cross-Origin-Opener-Policy": "same-origin", "Cross-Origin-Embedder-Policy": "require-corp"}
BAD_ESCAPE = re.compile(r"%(?![0-9A-Fa-f]{2})")
DAMAGED_BYTES = 8  # flipped, spread over the half that is kept


class BadPath(Exception):
    """A request path that names no file."""


def damaged(data):
    """The first half of data with DAMAGED_BYTES of it inverted, evenly spread."""
    kept = bytearray(data[: len(data) // 2])
    for i in range(DAMAGED_BYTES):
        at = (2 * i + 1) * len(kept) // (2 * DAMAGED_BYTES)
        if at < len(kept):
            kept[at] ^= 0xFF
    return bytes(kept)


class CompressedFiles:
    """Each file's gzip form, by path, with the modification time and size it was made from."""

    def __init__(self):
        self.lock = threading.Lock()
        self.files = {}

    def get(self, path, stat, damage):
        key = (stat.st_mtime_ns, stat.st_size, damage)
        with self.lock:
            kept = self.files.get(path)
        if kept and kept[0] == key:
            return kept[1]
        data = gzip.compress(read_body(path, damage), compresslevel=9, mtime=0)
        with self.lock:
            self.files[path] = (key, data)
        return data


def read_body(path, damage):
    with open(path, "rb") as file:
        data = file.read()
    return damaged(data) if damage else data


class Handler(http.server.BaseHTTPRequestHandler):
    root = "."
    compressed = CompressedFiles()
    isolated = False
    missing = frozenset()  # paths relative to root, as the request names them
    damage = frozenset()
    protocol_version = "HTTP/1.1"

    def do_GET(self):
        self.answer(with_body=True)

    def do_HEAD(self):
        self.answer(with_body=False)

    def end_headers(self):
        if self.isolated:
            for name, value in ISOLATION_HEADERS.items():
                self.send_header(name, value)
        super().end_headers()

    def local_path(self):
        """The file the request names, and its path relative to root."""
        raw = urllib.parse.urlsplit(self.path).path
        if BAD_ESCAPE.search(raw):
            raise BadPath(raw)
        try:
            relative = urllib.parse.unquote(raw, errors="strict")
        except UnicodeDecodeError as error:
            raise BadPath(raw) from error
        if any(ord(c) < 0x20 or c == "\x7f" for c in relative):
            raise BadPath(raw)
        parts = [part for part in relative.split("/") if part not in ("", ".", "..")]
        path = os.path.join(self.root, *parts)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        return path, os.path.relpath(path, self.root)

    def answer(self, with_body):
        try:
            path, relative = self.local_path()
        except BadPath:
            self.send_error(400)
            return
        try:
            stat = os.stat(path)
        except (OSError, ValueError):
            self.send_error(404)
            return
        if relative in self.missing:
            self.send_error(404)
            return
        damage = relative in self.damage
        modified = email.utils.formatdate(stat.st_mtime, usegmt=True)
        if self.headers.get("If-Modified-Since") == modified:
            self.send_response(304)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        extension = os.path.splitext(path)[1].lower()
        gzipped = extension not in STORED_AS_IS and "gzip" in self.headers.get("Accept-Encoding", "")
        if gzipped:
            body = self.compressed.get(path, stat, damage)
        else:
            body = read_body(path, damage)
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
    parser.add_argument("--isolated", action="store_true",
                        help="send Cross-Origin-Opener-Policy and Cross-Origin-Embedder-Policy")
    parser.add_argument("--missing", action="append", default=[], metavar="FILE",
                        help="answer 404 for FILE (relative to the folder); repeatable")
    parser.add_argument("--damage", action="append", default=[], metavar="FILE",
                        help="serve FILE cut to half its length with some bytes flipped; repeatable")
    parser.add_argument("folder")
    options = parser.parse_args()
    Handler.root = os.path.abspath(options.folder)
    Handler.isolated = options.isolated
    Handler.missing = frozenset(os.path.normpath(name) for name in options.missing)
    Handler.damage = frozenset(os.path.normpath(name) for name in options.damage)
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
