#!/usr/bin/env python3
"""Serves the page's site folder (make web-serve) with the types browsers insist on and its
precompressed copies: a brotli or gzip file goes to a browser that accepts it, with the
encoding named, the file itself to any other.

    python3 web/serve.py [--host HOST] [--port PORT] SITE

HOST defaults to 127.0.0.1 (this machine only); 0.0.0.0 serves every network the machine is
on. PORT 0 lets the system pick; the first line printed names the address.
"""
import argparse
import email.utils
import http.server
import os
import socket
import time
import sys
import urllib.parse

TYPES = {
    ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm", ".data": "application/octet-stream",
    ".svg": "image/svg+xml", ".png": "image/png",
    ".webmanifest": "application/manifest+json", ".ogg": "audio/ogg",
}
ENCODINGS = [("br", ".br"), ("gzip", ".gz")]


class SiteHandler(http.server.BaseHTTPRequestHandler):
    site = "."

    def log_message(self, fmt, *args):
        pass

    def file_for(self, path):
        """The served file of a request path, or None: never a compressed copy by its own name,
        never outside the site."""
        name = urllib.parse.unquote(urllib.parse.urlsplit(path).path).lstrip("/")
        full = os.path.realpath(os.path.join(self.site, name))
        if os.path.isdir(full):
            full = os.path.join(full, "index.html")
        inside = full.startswith(os.path.realpath(self.site) + os.sep)
        if not inside or not os.path.isfile(full) or full.endswith((".br", ".gz")):
            return None
        return full

    def not_modified(self, tag, modified):
        """Whether the browser's copy, named by its tag or its date, is the file's."""
        tags = self.headers.get("If-None-Match")
        if tags is not None:
            return tag in [t.strip() for t in tags.split(",")]
        return modified is not None and self.headers.get("If-Modified-Since") == modified

    def do_HEAD(self):
        self.serve(body=False)

    def do_GET(self):
        self.serve(body=True)

    def serve(self, body):
        full = self.file_for(self.path)
        if full is None:
            self.send_error(404)
            return
        accepted = [e.split(";")[0].strip() for e in
                    self.headers.get("Accept-Encoding", "").split(",")]
        sent, encoding = full, None
        for name, suffix in ENCODINGS:
            if name in accepted and os.path.isfile(full + suffix):
                sent, encoding = full + suffix, name
                break
        stat = os.stat(sent)
        size = stat.st_size
        # The service worker asks again for what the page has just downloaded: a copy the
        # browser holds that is still the served file is not sent twice.
        tag = f'"{stat.st_mtime_ns:x}-{size:x}"'
        # A date names the file to the second: not given for a file written within the last
        # one, which could change again within that second.
        fresh = time.time() - stat.st_mtime < 1
        modified = None if fresh else email.utils.formatdate(stat.st_mtime, usegmt=True)
        if self.not_modified(tag, modified):
            self.send_response(304)
            self.send_header("ETag", tag)
            self.send_header("Vary", "Accept-Encoding")
            self.send_header("Cache-Control", "no-cache")
            self.end_headers()
            return
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(os.path.splitext(full)[1],
                                                   "application/octet-stream"))
        self.send_header("Content-Length", str(size))
        self.send_header("ETag", tag)
        if modified:
            self.send_header("Last-Modified", modified)
        self.send_header("Vary", "Accept-Encoding")
        # Always asked again: the service worker keeps the copy that plays offline.
        self.send_header("Cache-Control", "no-cache")
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.end_headers()
        if body:
            with open(sent, "rb") as f:
                try:
                    self.wfile.write(f.read())
                except (BrokenPipeError, ConnectionResetError):
                    pass  # the browser went away (a tab closed while its worker was caching)


def lan_address():
    """This machine's address on its network, as a phone beside it would reach it."""
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
        try:
            s.connect(("10.255.255.255", 1))  # no packet is sent
            return s.getsockname()[0]
        except OSError:
            return None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=8000)
    parser.add_argument("site")
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.site, "index.html")):
        sys.exit(f"serve: {args.site} holds no index.html (run make web)")
    SiteHandler.site = args.site
    server = http.server.ThreadingHTTPServer((args.host, args.port), SiteHandler)
    port = server.server_address[1]
    shown = "127.0.0.1" if args.host in ("0.0.0.0", "") else args.host
    print(f"Serving {args.site} at http://{shown}:{port}/", flush=True)
    if args.host in ("0.0.0.0", ""):
        lan = lan_address()
        if lan:
            print(f"From a phone on the same network: http://{lan}:{port}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
