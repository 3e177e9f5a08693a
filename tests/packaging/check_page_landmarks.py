#!/usr/bin/env python3
"""What axe-core's "region" rule and an installing browser ask of the page's own files, read
without building it: every piece of the page's body sits in a landmark (or is hidden until it
is an alert), and the manifest names the app with an "id" inside its scope.

usage: check_page_landmarks.py index.html manifest.webmanifest"""
import html.parser
import json
import sys
import urllib.parse

LANDMARKS = {'header', 'main', 'footer', 'nav', 'aside'}
LANDMARK_ROLES = {'banner', 'main', 'contentinfo', 'navigation', 'complementary', 'region', 'search', 'form'}
VOID = {'area', 'base', 'br', 'col', 'embed', 'hr', 'img', 'input', 'link', 'meta', 'source', 'track', 'wbr'}


class BodyChildren(html.parser.HTMLParser):
    """The elements directly in <body>, with their attributes."""

    def __init__(self):
        super().__init__()
        self.depth = None
        self.children = []

    def handle_starttag(self, tag, attrs):
        if tag == 'body':
            self.depth = 0
            return
        if self.depth is None:
            return
        if self.depth == 0:
            self.children.append((tag, dict(attrs)))
        if tag not in VOID:
            self.depth += 1

    def handle_endtag(self, tag):
        if self.depth is not None and tag not in VOID and tag != 'body':
            self.depth -= 1


def outside_landmarks(index):
    parser = BodyChildren()
    parser.feed(open(index, encoding='utf-8').read())
    if not parser.children:
        return ['the page has no body']
    faults = []
    for tag, attrs in parser.children:
        if tag in LANDMARKS or attrs.get('role') in LANDMARK_ROLES:
            continue
        # Shown only as an alert, or never where scripts run.
        if 'hidden' in attrs or tag in ('noscript', 'script', 'template'):
            continue
        faults.append(f'<{tag}{"".join(f" {k}={v!r}" for k, v in attrs.items())}> is outside every landmark')
    return faults


def manifest_faults(path):
    manifest = json.load(open(path, encoding='utf-8'))
    if 'id' not in manifest:
        return ['the manifest has no "id"']
    base = 'https://host.example/some/folder/manifest.webmanifest'
    start = urllib.parse.urljoin(base, manifest.get('start_url', '.'))
    app_id = urllib.parse.urljoin(start, manifest['id'])
    scope = urllib.parse.urljoin(base, manifest.get('scope', '.'))
    return [] if app_id.startswith(scope) else [f'the manifest\'s id {manifest["id"]!r} is outside its scope']


def main(index, manifest):
    faults = outside_landmarks(index) + manifest_faults(manifest)
    for fault in faults:
        print('FAIL:', fault)
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main(*sys.argv[1:3]))
