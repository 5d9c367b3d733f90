#!/usr/bin/env node
// The page's start, two builds side by side: each run opens the playable ad (or FILE)
// of every PAGE_DIR in turn, alternating, in a fresh browser context at devicePixelRatio
// DPR, and prints one JSON line a run and page: ms from the navigation's start to the
// first drawn frame, the content's boot as the game logs it, and the main thread's CPU
// time up to that frame from Chromium's trace (the tdur of its top-level tasks: what
// the machine's load does not stretch). Ends with min / median of each figure.
//   node bench/first-frame.js RUNS DPR PAGE_DIR... [--file roadfill-ad.html]
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { serve } = require('../scripts/serve-web.js');

const browserTests = path.join(__dirname, '..', 'tests', 'browser');
const { chromium } = require(require.resolve('playwright-core', { paths: [browserTests] }));
const waits = require(path.join(browserTests, 'waits.js'));

const CHROMIUM_ARGS = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
  '--disable-component-update', '--disable-default-apps', '--disable-sync', '--no-first-run', '--disable-extensions',
  '--mute-audio'];
const START_LINE = /the content's boot (\d+) ms/;

async function oneRun(browser, url, file, dpr) {
  const context = await browser.newContext({ hasTouch: true, isMobile: true, viewport: { width: 390, height: 844 },
    deviceScaleFactor: dpr });
  const page = await context.newPage();
  const lines = [];
  page.on('console', (message) => lines.push(message.text()));
  // The first frame leaves a mark in the trace where the page notes its time.
  await page.addInitScript(() => {
    let noted;
    Object.defineProperty(window, 'roadfillFirstFrameMs', {
      get: () => noted,
      set: (ms) => {
        console.timeStamp('roadfill-first-frame');
        noted = ms;
      },
    });
  });
  const tracePath = path.join(os.tmpdir(), 'roadfill-first-frame-' + process.pid + '.json');
  await browser.startTracing(page, { path: tracePath, categories: ['devtools.timeline', 'toplevel'] });
  await page.goto(url + file + '?log=info', { timeout: waits.LIMITS.load });
  await page.waitForFunction(() => window.roadfillFirstFrameMs !== undefined, null, { timeout: waits.LIMITS.load });
  const firstFrameMs = await page.evaluate(() => window.roadfillFirstFrameMs);
  await browser.stopTracing();
  await context.close();
  const trace = JSON.parse(fs.readFileSync(tracePath, 'utf8'));
  fs.unlinkSync(tracePath);
  const events = trace.traceEvents || trace;
  // The page's main thread is the one that left the mark; its tasks up to the mark's.
  const mark = events.find((e) => e.name === 'TimeStamp' && e.args && e.args.data &&
    e.args.data.message === 'roadfill-first-frame');
  let cpuMs = null;
  if (mark)
    cpuMs = events
      .filter((e) => e.pid === mark.pid && e.tid === mark.tid && e.ph === 'X' && /RunTask$/.test(e.name) &&
        e.tdur !== undefined && e.ts <= mark.ts)
      .reduce((sum, e) => sum + e.tdur / 1000, 0);
  const boot = lines.map((line) => START_LINE.exec(line)).find((m) => m);
  return { firstFrameMs, bootMs: boot ? +boot[1] : null, cpuMs };
}

const summary = (values) => {
  const sorted = values.filter((v) => v !== null).sort((a, b) => a - b);
  if (sorted.length === 0) return null;
  return { min: +sorted[0].toFixed(1), median: +sorted[Math.floor((sorted.length - 1) / 2)].toFixed(1) };
};

async function main() {
  const args = process.argv.slice(2);
  let file = 'roadfill-ad.html';
  const fileAt = args.indexOf('--file');
  if (fileAt >= 0) [file] = args.splice(fileAt, 2).slice(1);
  const [runsArg, dprArg, ...dirs] = args;
  const runs = Number(runsArg), dpr = Number(dprArg);
  if (!(runs > 0) || !(dpr > 0) || dirs.length === 0) {
    console.error('usage: first-frame.js RUNS DPR PAGE_DIR... [--file roadfill-ad.html]');
    process.exit(2);
  }
  const servers = await Promise.all(dirs.map((dir) => serve(dir, '127.0.0.1', 0, { isolated: true })));
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: CHROMIUM_ARGS });
  const results = dirs.map(() => []);
  try {
    for (let run = 0; run < runs; ++run)
      for (let i = 0; i < dirs.length; ++i) {
        const r = await oneRun(browser, servers[i].url, file, dpr);
        results[i].push(r);
        console.log(JSON.stringify({ page: dirs[i], run, firstFrameMs: +r.firstFrameMs.toFixed(1), bootMs: r.bootMs,
          cpuMs: r.cpuMs === null ? null : +r.cpuMs.toFixed(1) }));
      }
  } finally {
    await browser.close();
    servers.forEach(({ server }) => server.close());
  }
  for (let i = 0; i < dirs.length; ++i)
    console.log(JSON.stringify({ page: dirs[i], file, dpr, runs,
      firstFrameMs: summary(results[i].map((r) => r.firstFrameMs)), bootMs: summary(results[i].map((r) => r.bootMs)),
      cpuMs: summary(results[i].map((r) => r.cpuMs)) }));
}

main().catch((error) => {
  console.error('first-frame: ' + (error.stack || error));
  process.exit(1);
});
