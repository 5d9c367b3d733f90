#!/usr/bin/env node
// Makes a single-file page (roadfill-single.html, roadfill-ad.html) from a page emscripten
// linked as html + js + wasm: the js goes inline, and the wasm (code and embedded content)
// goes in gzip-compressed and as base64, in a script block the browser never runs, which
// the page's loader (wasm-inline-loader.js) unpacks with the browser's own decompressor.
// Compressed before the base64, the code costs about its gzip size whether the file is
// served compressed or not; emscripten's own single file carries the wasm as plain base64,
// which gzip squeezes far worse (about 150 KB more for this game).
//   node single-file.js PAGE.html PAGE.js PAGE.wasm OUT.html
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const [htmlPath, jsPath, wasmPath, outPath] = process.argv.slice(2);
if (!outPath) {
  console.error('usage: single-file.js PAGE.html PAGE.js PAGE.wasm OUT.html');
  process.exit(2);
}
const html = fs.readFileSync(htmlPath, 'utf8');
const js = fs.readFileSync(jsPath, 'utf8');
const wasm = fs.readFileSync(wasmPath);

const tag = '<script async type="text/javascript" src="' + path.basename(jsPath) + '"></script>';
const at = html.indexOf(tag);
if (at < 0 || html.indexOf(tag, at + 1) >= 0) {
  console.error('single-file: ' + htmlPath + ' does not load ' + path.basename(jsPath) + ' exactly once');
  process.exit(1);
}
// An inline script ends at the first "</script", whatever the quotes around it.
if (/<\/script/i.test(js)) {
  console.error('single-file: ' + jsPath + ' holds "</script" and cannot go inline');
  process.exit(1);
}
const code = zlib.gzipSync(wasm, { level: 9 }).toString('base64');
const inline = '<script type="application/octet-stream" id="roadfill-code">' + code + '</script>\n<script>\n' + js + '\n</script>';
fs.writeFileSync(outPath, html.slice(0, at) + inline + html.slice(at + tag.length));
