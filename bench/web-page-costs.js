#!/usr/bin/env node
// What the web page costs in Debian's Chromium (WebGL2 on SwiftShader), one run of each
// figure, printed as one JSON line for bench/frame-budget.sh:
//   node bench/web-page-costs.js PAGE_DIR REPLAY_FILE [DRAWN_FRAMES] [replay|drawn|firstFrame...]
//   replay     the recorded run (roadfill sim --record) played back with drawing off:
//              what its frames cost (engine::FrameCosts: logic, physics, render), the
//              same figures roadfill sim --replay FILE --frame-costs prints natively
//   drawn      the first DRAWN_FRAMES (300) frames of the replay drawn at devicePixelRatio 3
//   firstFrame for roadfill.html and roadfill-ad.html at devicePixelRatio 1 and 3: ms from
//              the navigation's start to the first drawn frame, and to the first paint
//              (the loading screen); when the code started, what the WebGL context
//              and the renderer took after that, and the content's boot
//   p99        (only when asked) what the replay's slowest frames are: the slowest
//              hundredth of each of two runs (frame index and µs of logic + physics) and
//              the frames slow in both; and from a third run traced by Chromium, its
//              animation frames' wall and main-thread CPU times (p50, p99: a frame whose
//              wall time is far over its CPU time waited for the CPU, not for the game)
//              and the garbage collections inside and outside them
// The pages are served cross-origin isolated from 127.0.0.1, so performance.now reads to
// a few microseconds (it reads to 100 otherwise), and each page opens in a fresh
// browser context: nothing is cached from the run before.
'use strict';
const fs = require('fs');
const path = require('path');
const { serve } = require('../scripts/serve-web.js');

const browserTests = path.join(__dirname, '..', 'tests', 'browser');
const { chromium } = require(require.resolve('playwright-core', { paths: [browserTests] }));
const waits = require(path.join(browserTests, 'waits.js'));

const ANGLE_ARGS = process.env.ANGLE_ARGS
  ? process.env.ANGLE_ARGS.split(' ').filter((arg) => arg !== '')
  : ['--use-angle=swiftshader', '--enable-unsafe-swiftshader'];
const CHROMIUM_ARGS = [...ANGLE_ARGS, '--disable-background-networking', '--disable-component-update',
  '--disable-default-apps', '--disable-sync', '--no-first-run', '--disable-extensions', '--mute-audio'];
const phone = (dpr) => ({ hasTouch: true, isMobile: true, viewport: { width: 390, height: 844 }, deviceScaleFactor: dpr });

const [pageDir, replayFile, drawnArg, ...parts] = process.argv.slice(2);
const wanted = (part) => (parts.length === 0 ? part !== 'p99' : parts.includes(part));
if (!pageDir || !replayFile) {
  console.error('usage: web-page-costs.js PAGE_DIR REPLAY_FILE [DRAWN_FRAMES]');
  process.exit(2);
}
const drawnFrames = Number(drawnArg || 300);
const replayText = fs.readFileSync(replayFile, 'utf8');

async function openPage(browser, dpr, url, replay) {
  const context = await browser.newContext(phone(dpr));
  const page = await context.newPage();
  const errors = [], lines = [];
  page.on('pageerror', (error) => errors.push(error.message));
  page.on('console', (message) => {
    lines.push(message.text());
    if (message.type() === 'error') errors.push(message.text());
  });
  if (replay) await page.addInitScript((text) => { window.roadfillReplay = text; }, replayText);
  await page.goto(url, { timeout: waits.LIMITS.load });
  await page.waitForFunction(() => window.roadfillFirstFrameMs !== undefined, null, { timeout: waits.LIMITS.load });
  const isolated = await page.evaluate(() => window.crossOriginIsolated);
  if (!isolated) throw new Error('the page is not cross-origin isolated: its clock reads to 100 µs');
  return { context, page, errors, lines };
}

async function replayCosts(browser, url, query, until) {
  const { context, page, errors } = await openPage(browser, 3, url + 'roadfill.html?replay&frame-costs' + query, true);
  const state = await waits.waitForState(page, 'the replay', until, waits.LIMITS.level);
  await context.close();
  if (errors.length > 0) throw new Error('the page reported errors: ' + errors.join('; '));
  return state.frameCosts;
}

// The game's own line on where its start went (main.cpp, at ?log=info).
const START_LINE = /web: the code ran at (\d+) ms; the WebGL context and the renderer took (\d+) ms, the content's boot (\d+) ms/;

async function firstFrame(browser, url, file, dpr) {
  const { context, page, errors, lines } = await openPage(browser, dpr, url + file + '?log=info', false);
  const figures = await page.evaluate(() => {
    const paint = performance.getEntriesByName('first-contentful-paint')[0];
    return { firstFrameMs: window.roadfillFirstFrameMs, firstPaintMs: paint ? paint.startTime : null };
  });
  const start = lines.map((line) => START_LINE.exec(line)).find((match) => match);
  if (start) Object.assign(figures, { codeRanMs: +start[1], contextMs: +start[2], bootMs: +start[3] });
  await context.close();
  if (errors.length > 0) throw new Error(file + ' reported errors: ' + errors.join('; '));
  return figures;
}

const percentile = (values, p) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted.length === 0 ? 0 : sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))];
};

// The slowest frames of two runs of the replay, and a third run's animation frames and
// garbage collections as Chromium's trace tells them.
async function p99Frames(browser, url) {
  const runs = [];
  for (let i = 0; i < 2; ++i)
    runs.push((await replayCosts(browser, url, '&render=off', (s) => s.replayDone === true)).slowest);
  const slowIn = runs.map((run) => new Set(run.map(([frame]) => frame)));
  const repeated = [...slowIn[0]].filter((frame) => slowIn[1].has(frame));

  const { context, page } = await openPage(browser, 3, url + 'roadfill.html?replay&frame-costs&render=off', true);
  const tracePath = path.join(require('os').tmpdir(), 'roadfill-p99-trace-' + process.pid + '.json');
  await browser.startTracing(page, { path: tracePath, categories: ['devtools.timeline', 'disabled-by-default-v8.gc'] });
  await waits.waitForState(page, 'the replay', (s) => s.replayDone === true, waits.LIMITS.level);
  await browser.stopTracing();
  await context.close();
  const trace = JSON.parse(fs.readFileSync(tracePath, 'utf8'));
  fs.unlinkSync(tracePath);
  const events = trace.traceEvents || trace;
  const frames = events.filter((e) => e.name === 'FireAnimationFrame' && e.ph === 'X' && e.tdur !== undefined);
  const thread = (e) => e.pid + ':' + e.tid;
  const main = frames.length > 0 ? thread(frames[0]) : '';
  const gcs = events.filter((e) => (e.name === 'MinorGC' || e.name === 'MajorGC') && e.ph === 'X' && thread(e) === main);
  const inFrames = gcs.filter((g) => frames.some((f) => g.ts >= f.ts && g.ts <= f.ts + f.dur)).length;
  const ms = (list, key) => list.map((e) => e[key] / 1000);
  return {
    slowest: runs,
    slowInBoth: repeated,
    animationFrames: {
      count: frames.length,
      wallMs: { p50: percentile(ms(frames, 'dur'), 50), p99: percentile(ms(frames, 'dur'), 99) },
      cpuMs: { p50: percentile(ms(frames, 'tdur'), 50), p99: percentile(ms(frames, 'tdur'), 99) },
    },
    garbageCollections: { inAnimationFrames: inFrames, outside: gcs.length - inFrames },
  };
}

async function main() {
  const { server, url } = await serve(pageDir, '127.0.0.1', 0, { isolated: true });
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: CHROMIUM_ARGS });
  try {
    const result = {};
    if (wanted('replay')) result.replay = await replayCosts(browser, url, '&render=off', (s) => s.replayDone === true);
    if (wanted('drawn'))
      result.drawn = await replayCosts(browser, url, '', (s) => s.frameCosts && s.frameCosts.frames >= drawnFrames);
    if (wanted('p99')) result.p99 = await p99Frames(browser, url);
    if (wanted('firstFrame')) {
      result.firstFrame = {};
      for (const file of ['roadfill.html', 'roadfill-ad.html']) {
        for (const dpr of [1, 3]) result.firstFrame[file + '@' + dpr] = await firstFrame(browser, url, file, dpr);
      }
    }
    console.log(JSON.stringify(result));
  } finally {
    await browser.close();
    server.close();
  }
}

main().catch((error) => {
  console.error('web-page-costs: ' + (error.stack || error));
  process.exit(1);
});
