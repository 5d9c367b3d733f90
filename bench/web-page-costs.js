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
const wanted = (part) => parts.length === 0 || parts.includes(part);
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

async function main() {
  const { server, url } = await serve(pageDir, '127.0.0.1', 0, { isolated: true });
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: CHROMIUM_ARGS });
  try {
    const result = {};
    if (wanted('replay')) result.replay = await replayCosts(browser, url, '&render=off', (s) => s.replayDone === true);
    if (wanted('drawn'))
      result.drawn = await replayCosts(browser, url, '', (s) => s.frameCosts && s.frameCosts.frames >= drawnFrames);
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
