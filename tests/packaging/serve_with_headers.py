#!/usr/bin/env python3
"""Serves a folder on 127.0.0.1 with the response headers a _headers file gives, as a static host
that reads one does: a path line, then its indented "Name: value" lines; "/*" is every path, a
path ending in "/*" every path under it, any other path only itself. Later rules add to earlier ones.
Every Content-Security-Policy also asks the browser to report what it refuses: each report
goes to REPORTS, one a line. Prints the port it listens on, then serves until killed.

usage: serve_with_headers.py FOLDER HEADERS-FILE REPORTS"""
import http.server
import os
import sys


def read_rules(path):
    rules = []
    for number, line in enumerate(open(path, encoding='utf-8'), 1):
        if not line.strip() or line.lstrip().startswith('#'):
            continue
        if not line[0].isspace():
            rules.append((line.strip(), []))
        elif ':' in line and rules:
            name, value = line.strip().split(':', 1)
            rules[-1][1].append((name.strip(), value.strip()))
        else:
            sys.exit(f'{path}:{number}: not a path or a "Name: value" line under one')
    return rules


def matches(pattern, path):
    if pattern.endswith('/*'):
        return path.startswith(pattern[:-1])
    return path == pattern


REPORT_PATH = '/csp-report'


def main(folder, headers_file, reports):
    rules = read_rules(headers_file)
    open(reports, 'w').close()

    def headers_for(url):
        path = url.split('?', 1)[0]
        chosen = {}
        for pattern, headers in rules:
            if matches(pattern, path):
                chosen.update((name.lower(), (name, value)) for name, value in headers)
        return chosen

    class Handler(http.server.SimpleHTTPRequestHandler):
        def __init__(self, *args, **kwargs):
            super().__init__(*args, directory=folder, **kwargs)

        def send_header(self, name, value):
            # The file's Content-Type stands in for the one guessed from the name.
            if name.lower() == 'content-type':
                value = headers_for(self.path).get('content-type', (name, value))[1]
            super().send_header(name, value)

        def end_headers(self):
            for key, (name, value) in headers_for(self.path).items():
                if key == 'content-security-policy':
                    value += '; report-uri ' + REPORT_PATH
                if key != 'content-type':
                    super().send_header(name, value)
            super().end_headers()

        def do_POST(self):
            if self.path != REPORT_PATH:
                self.send_error(405)
                return
            body = self.rfile.read(int(self.headers.get('Content-Length', 0)))
            with open(reports, 'a', encoding='utf-8') as out:
                out.write(body.decode('utf-8', 'replace').replace('\n', ' ') + '\n')
            self.send_response(204)
            self.end_headers()

        def log_message(self, *args):
            pass

    server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), Handler)
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == '__main__':
    main(*sys.argv[1:4])
