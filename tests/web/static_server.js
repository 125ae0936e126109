// A plain static server for the web build, as any host would be: no
// special headers. As python3 -m http.server does, it names each file's
// time (Last-Modified) and answers a browser that has the file already
// with 304, so a reload fetches nothing twice. serve(folder) resolves to a
// server listening on a free port of 127.0.0.1.
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');

const TYPES = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
    '.png': 'image/png', '.jpg': 'image/jpeg', '.mp3': 'audio/mpeg', '.ttf': 'font/ttf' };

function serve(folder) {
    const server = http.createServer((request, response) => {
        const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
        const file = path.join(folder, name.endsWith('/') ? name + 'index.html' : name);
        if (!file.startsWith(folder) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
            response.writeHead(404);
            response.end();
            return;
        }
        const modified = new Date(Math.floor(fs.statSync(file).mtimeMs / 1000) * 1000);
        const since = Date.parse(request.headers['if-modified-since'] || '');
        if (!Number.isNaN(since) && modified.getTime() <= since) {
            response.writeHead(304, { 'Last-Modified': modified.toUTCString() });
            response.end();
            return;
        }
        response.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
            'Content-Length': fs.statSync(file).size, 'Last-Modified': modified.toUTCString() });
        fs.createReadStream(file).pipe(response);
    });
    return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

module.exports = { serve };
