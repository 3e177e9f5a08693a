// The benchmark's web server, a process of its own: each folder read into memory once, then every answer
// written at once with its length, over kept-alive connections, as a real server answers a static page
// from its cache. In the driver's own process, reading each file from disk per request, four files cost
// about 19 ms more than one did, which no real server charges.
// usage: node serve.mjs FOLDER...; prints one line, the folders' addresses as JSON, and serves until stdin closes.
import { createServer } from 'node:http';
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { extname, join } from 'node:path';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm', '.ico': 'image/x-icon', '.png': 'image/png', '.webmanifest': 'application/manifest+json',
};

function serveFolder(dir) {
  const files = new Map();
  for (const name of readdirSync(dir)) {
    const path = join(dir, name);
    if (!statSync(path).isFile()) continue;
    const body = readFileSync(path);
    files.set(`/${name}`, { body, headers: { 'Content-Type': types[extname(name)] || 'application/octet-stream',
                                             'Content-Length': body.length } });
  }
  files.set('/', files.get('/index.html'));
  const server = createServer((request, response) => {
    // Only the folder's own names are answered: nothing from outside it, whatever the path says.
    const file = files.get(new URL(request.url, 'http://x').pathname);
    if (!file) {
      response.writeHead(404, { 'Content-Type': 'text/plain', 'Content-Length': 9 }).end('not found');
      return;
    }
    response.writeHead(200, file.headers).end(file.body);
  });
  server.keepAliveTimeout = 60000;
  return new Promise(resolve => server.listen(0, '127.0.0.1', () => resolve(`http://127.0.0.1:${server.address().port}/`)));
}

const urls = await Promise.all(process.argv.slice(2).map(serveFolder));
process.stdout.write(`${JSON.stringify(urls)}\n`);
// Ends with its driver: stdin closes when the driver exits, however it exits.
process.stdin.on('end', () => process.exit(0)).resume();
