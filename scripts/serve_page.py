#!/usr/bin/env python3
"""Serves FOLDER on 127.0.0.1 from the first port from START on that this server itself can bind.

usage: serve_page.py FOLDER START

The address is printed only once the port is held, so two copies started together never print the
same one. A privileged port refused to this user is said so, and the search goes on above them.
"""
import errno
import functools
import http.server
import sys

HOST = '127.0.0.1'


def first_unprivileged_port():
    # Linux lets the administrator lower the limit; 1024 is the usual one.
    try:
        with open('/proc/sys/net/ipv4/ip_unprivileged_port_start') as f:
            return int(f.read())
    except (OSError, ValueError):
        return 1024


class Handler(http.server.SimpleHTTPRequestHandler):
    # The page's own types, whatever this Python's table knows.
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      '.wasm': 'application/wasm', '.webmanifest': 'application/manifest+json',
                      '.js': 'text/javascript'}


def bind(folder, start):
    handler = functools.partial(Handler, directory=folder)
    port = start
    while port <= 65535:
        try:
            return http.server.ThreadingHTTPServer((HOST, port), handler)
        except OSError as e:
            if e.errno == errno.EADDRINUSE:
                print(f'Port {port} is in use, trying {port + 1}.', file=sys.stderr)
                port += 1
            elif e.errno == errno.EACCES and port < first_unprivileged_port():
                above = first_unprivileged_port()
                print(f'Port {port} is refused: ports below {above} are privileged and this user may '
                      f'not serve on them (run as root, or choose PORT={above} or above); '
                      f'trying {above} and up.', file=sys.stderr)
                port = above
            else:
                raise
    return None


def main():
    if len(sys.argv) != 3 or not sys.argv[2].isdigit() or not 1 <= int(sys.argv[2]) <= 65535:
        print('usage: serve_page.py FOLDER START (START a port number from 1 to 65535)', file=sys.stderr)
        return 2
    folder, start = sys.argv[1], int(sys.argv[2])
    server = bind(folder, start)
    if server is None:
        print(f'No free port from {start} to 65535.', file=sys.stderr)
        return 1
    with server:
        port = server.server_address[1]
        print(f'Open http://{HOST}:{port}/ in a browser to play (Ctrl+C stops the server).', flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass
    return 0


if __name__ == '__main__':
    sys.exit(main())
