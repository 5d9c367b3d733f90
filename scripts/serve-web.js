#!/usr/bin/env node
// Serves the web build's page folder over HTTP, for ./play --web and the browser tests.
//   node scripts/serve-web.js DIR [--host 127.0.0.1] [--port 0]
// Port 0 takes a free one. Prints "serving DIR at http://HOST:PORT/" once listening,
// then the address of each page the folder holds.
// Only files inside DIR are served (GET and HEAD); nothing is listed or written.
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
};

function parseArgs(argv) {
  const options = { dir: null, host: '127.0.0.1', port: 0 };
  for (let i = 0; i < argv.length; ++i) {
    const arg = argv[i];
    if (arg === '--host' && i + 1 < argv.length) options.host = argv[++i];
    else if (arg === '--port' && i + 1 < argv.length) options.port = Number(argv[++i]);
    else if (!arg.startsWith('--') && options.dir === null) options.dir = arg;
    else throw new Error('unknown argument ' + arg);
  }
  if (options.dir === null) throw new Error('usage: serve-web.js DIR [--host HOST] [--port PORT]');
  if (!Number.isInteger(options.port) || options.port < 0 || options.port > 65535) throw new Error('bad port');
  return options;
}

// Starts the server; resolves to { server, url } once it listens. { isolated: true }
// serves the pages cross-origin isolated (COOP and COEP), where the browser's clock
// (performance.now) reads to a few microseconds rather than 100: for timing frames.
function serve(dir, host, port, { isolated = false } = {}) {
  const root = fs.realpathSync(dir);
  const server = http.createServer((request, response) => {
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      response.writeHead(405, { Allow: 'GET, HEAD' });
      response.end();
      return;
    }
    let pathname;
    try {
      pathname = decodeURIComponent(new URL(request.url, 'http://page').pathname);
    } catch (e) {
      response.writeHead(400);
      response.end();
      return;
    }
    if (pathname.endsWith('/')) pathname += 'roadfill.html';
    // The real path must stay inside the folder (no "..", no links out of it).
    let file;
    try {
      file = fs.realpathSync(path.join(root, pathname));
    } catch (e) {
      file = null;
    }
    if (file === null || !file.startsWith(root + path.sep) || !fs.statSync(file).isFile()) {
      response.writeHead(404, { 'Content-Type': 'text/plain' });
      response.end('not found\n');
      return;
    }
    const size = fs.statSync(file).size;
    response.writeHead(200, {
      'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
      'Content-Length': size,
      'Cache-Control': 'no-cache',
      ...(isolated ? { 'Cross-Origin-Opener-Policy': 'same-origin', 'Cross-Origin-Embedder-Policy': 'require-corp' } : {}),
    });
    if (request.method === 'HEAD') response.end();
    else fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => {
      const address = server.address();
      const shownHost = address.family === 'IPv6' ? '[' + address.address + ']' : address.address;
      resolve({ server, url: 'http://' + shownHost + ':' + address.port + '/' });
    });
  });
}

module.exports = { serve };

if (require.main === module) {
  let options;
  try {
    options = parseArgs(process.argv.slice(2));
  } catch (e) {
    console.error('serve-web: ' + e.message);
    process.exit(2);
  }
  serve(options.dir, options.host, options.port).then(({ url }) => {
    console.log('serving ' + options.dir + ' at ' + url);
    // The pages the folder holds (the web build's), one line each.
    const pages = [
      ['roadfill.html', 'the game, installable as an app (Add to Home screen; plays offline once loaded)'],
      ['roadfill-single.html', 'the single file'],
      ['roadfill-ad.html', 'the playable ad (starts at once outside an ad container)'],
    ];
    for (const [file, what] of pages) {
      if (fs.existsSync(path.join(options.dir, file))) console.log('  ' + url + file + '  ' + what);
    }
  }, (error) => {
    console.error('serve-web: ' + error.message);
    process.exit(1);
  });
}
