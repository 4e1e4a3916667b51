#!/usr/bin/python3
"""Serves the page's folder on the loopback address, gzip-compressed for
browsers that accept it (the program, its wasm and files shrink to about a
third), each file asked again at every visit so a new build shows at once.

usage: tools/serve_web.py FOLDER [PORT]   (PORT 0: any free one; prints the address)
"""
import gzip
import http.server
import mimetypes
import os
import sys

TYPES = {'.wasm': 'application/wasm', '.webmanifest': 'application/manifest+json',
         '.mjs': 'text/javascript', '.js': 'text/javascript', '.svg': 'image/svg+xml'}
# Smaller files gain too little to be worth the work.
SMALLEST_COMPRESSED = 1024


class Handler(http.server.SimpleHTTPRequestHandler):
    packed = {}  # path -> (mtime, size, gzip bytes)

    def __init__(self, *args, **kwargs):
        super().__init__(*args, directory=self.server_root, **kwargs)

    def do_GET(self):
        self.serve(with_body=True)

    def do_HEAD(self):
        self.serve(with_body=False)

    def serve(self, with_body):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, 'index.html')
        try:
            info = os.stat(path)
            with open(path, 'rb') as file:
                body = file.read()
        except OSError:
            self.send_error(404)
            return
        kind = TYPES.get(os.path.splitext(path)[1]) or mimetypes.guess_type(path)[0] or \
            'application/octet-stream'
        self.send_response(200)
        self.send_header('Content-Type', kind)
        self.send_header('Cache-Control', 'no-cache')
        self.send_header('Vary', 'Accept-Encoding')
        if 'gzip' in self.headers.get('Accept-Encoding', '') and len(body) >= SMALLEST_COMPRESSED:
            body = self.compressed(path, info, body)
            self.send_header('Content-Encoding', 'gzip')
        self.send_header('Content-Length', str(len(body)))
        self.end_headers()
        if with_body:
            self.wfile.write(body)

    def compressed(self, path, info, body):
        kept = self.packed.get(path)
        if kept is None or kept[0] != info.st_mtime_ns or kept[1] != info.st_size:
            kept = (info.st_mtime_ns, info.st_size, gzip.compress(body, 9, mtime=0))
            self.packed[path] = kept
        return kept[2]

    def log_message(self, format, *args):
        pass


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    Handler.server_root = os.path.abspath(sys.argv[1])
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 8013
    server = http.server.ThreadingHTTPServer(('127.0.0.1', port), Handler)
    print(f'mode13 in the browser: http://127.0.0.1:{server.server_address[1]}/', flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == '__main__':
    main()
