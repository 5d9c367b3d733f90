#!/usr/bin/env node
// The web build played in Debian's Chromium (WebGL2 on SwiftShader) as on a phone:
// a touch screen, 390 x 844 CSS pixels at devicePixelRatio 3.
//   node web.test.js PAGE_DIR ARTIFACT_DIR [TEST_NAME...]
// PAGE_DIR holds roadfill.html (+ .js, .wasm, .data, the app's files), roadfill-single.html
// and roadfill-ad.html; the installed app's and the playable ad's tests are in app.test.js
// and ad.test.js. Each step saves a screenshot in ARTIFACT_DIR. The page's state is read
// through its test hook, window.roadfillTest (docs/web.md).
'use strict';
const assert = require('assert');
const { execFileSync } = require('child_process');
const os = require('os');
const fs = require('fs');
const path = require('path');
const { chromium } = require('playwright-core');
const { serve } = require('../../scripts/serve-web.js');
const waits = require('./waits.js');

// WebGL2 through ANGLE on SwiftShader (no GPU needed); ANGLE_ARGS="..." in the
// environment puts other GL flags in their place, e.g. to try a real GPU.
const ANGLE_ARGS = process.env.ANGLE_ARGS
  ? process.env.ANGLE_ARGS.split(' ').filter((arg) => arg !== '')
  : ['--use-angle=swiftshader', '--enable-unsafe-swiftshader'];
const CHROMIUM_ARGS = [
  ...ANGLE_ARGS, '--disable-background-networking',
  '--disable-component-update', '--disable-default-apps', '--disable-sync', '--no-first-run',
  '--disable-extensions', '--mute-audio',
  // Chromium lets a site whose audio has played with a gesture before (an earlier
  // test's page on 127.0.0.1, in another context of the same browser) start its next
  // AudioContext running at once. A phone's first visit has no such history: every
  // page here must wait for its own first touch, whatever ran before it.
  '--disable-features=MediaEngagementBypassAutoplayPolicies',
];
const PHONE = { hasTouch: true, isMobile: true, viewport: { width: 390, height: 844 }, deviceScaleFactor: 3 };
const { LIMITS } = waits;

const [pageDir, artifactDir, ...only] = process.argv.slice(2);
if (!pageDir || !artifactDir) {
  console.error('usage: web.test.js PAGE_DIR ARTIFACT_DIR [TEST_NAME...]');
  process.exit(2);
}
fs.mkdirSync(artifactDir, { recursive: true });

const tests = [];
function test(name, body) { tests.push({ name, body }); }

// A phone page that records what the page says and asks for; fails on any console
// error, page error or request to anywhere but the page's own host.
async function openPhone(env, options = {}) {
  const context = await env.browser.newContext({ ...PHONE, ...options.context });
  env.contexts.add(context);
  context.on('close', () => env.contexts.delete(context));
  // Playwright's own waits (a click, a screenshot, a navigation) get the same patience.
  context.setDefaultTimeout(LIMITS.state);
  context.setDefaultNavigationTimeout(LIMITS.load);
  const page = await context.newPage();
  const seen = { console: [], errors: [], requests: [] };
  page.on('console', (message) => {
    seen.console.push(message.type() + ': ' + message.text());
    if (message.type() === 'error') seen.errors.push('console error: ' + message.text());
  });
  page.on('pageerror', (error) => seen.errors.push('page error: ' + error.message));
  page.on('request', (request) => seen.requests.push(request.url()));
  const phone = {
    context, page, seen,
    state: () => page.evaluate(() => window.roadfillTest.state()),
    // Polls the page's state until predicate holds (tests/browser/waits.js). A limit
    // below the generous one is raised to it: "soon" on a quiet machine may be ten
    // times longer on a loaded one, and the limit only bounds a run that is stuck.
    waitFor: (what, predicate, timeoutMs = LIMITS.state) =>
      waits.waitForState(page, what, predicate, Math.max(timeoutMs, LIMITS.state)),
    // CSS-pixel pictures (390 x 844): small, and what the player sees.
    shot: (name) => page.screenshot({ path: path.join(artifactDir, name + '.png'), scale: 'css' }),
    // No request went anywhere but to the page's own server (or stayed in the page).
    checkRequests: () => {
      for (const url of seen.requests) {
        const parsed = new URL(url);
        const local = parsed.protocol === 'data:' || parsed.protocol === 'blob:' || parsed.protocol === 'file:' ||
          parsed.hostname === '127.0.0.1';
        assert.ok(local, 'a request left the machine: ' + url);
      }
    },
    checkNoErrors: () => assert.deepStrictEqual(seen.errors, [], 'the page reported errors'),
    close: () => context.close(),
  };
  return phone;
}

async function load(phone, url) {
  await phone.page.goto(url, { timeout: LIMITS.load });
  await phone.page.waitForFunction(
    () => window.roadfillTest && document.getElementById('loading').classList.contains('done'), null,
    { timeout: LIMITS.load });
  // Loaded means drawing: the first frame has run.
  return phone.waitFor('the first frame', (s) => s.frames > 0, LIMITS.load);
}

// A finger drag through the DevTools protocol: real touch events, in steps, each step
// taken by at least one frame of the game before the next, however slow the machine.
async function drag(phone, from, to, steps = 12) {
  const cdp = await phone.context.newCDPSession(phone.page);
  const point = (p) => [{ x: p.x, y: p.y, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
  const aFrameLater = async () => waits.waitForFrames(phone.page, await phone.state(), 1, 'a frame after a touch');
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(from) });
  await aFrameLater();
  for (let i = 1; i <= steps; ++i) {
    const at = { x: from.x + (to.x - from.x) * i / steps, y: from.y + (to.y - from.y) * i / steps };
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: point(at) });
    await aFrameLater();
  }
  return async () => cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

async function tapToStart(phone) {
  await phone.waitFor('the start prompt', (s) => s.waitsForTap === true);
  await phone.page.touchscreen.tap(195, 600);
  return phone.waitFor('the run to start', (s) => s.waitsForTap === false && s.machine === 'go');
}

test('the page loads on a phone, fills the screen at its pixel ratio and draws its first frame', async (env) => {
  const phone = await openPhone(env);
  const started = Date.now();
  await load(phone, env.url);
  const state = await phone.waitFor('the start prompt', (s) => s.waitsForTap === true);
  const firstFrameMs = await phone.page.evaluate(() => window.roadfillFirstFrameMs);
  const canvas = await phone.page.evaluate(() => {
    const c = document.getElementById('canvas');
    const rect = c.getBoundingClientRect();
    return { width: c.width, height: c.height, cssWidth: rect.width, cssHeight: rect.height,
             scrollable: document.documentElement.scrollHeight > window.innerHeight };
  });
  assert.deepStrictEqual(canvas, { width: 1170, height: 2532, cssWidth: 390, cssHeight: 844, scrollable: false });
  assert.strictEqual(state.devicePixelRatio, 3);
  // The level-change cover (one flat navy) fades out over the first frames of the level.
  await waits.waitForFrames(phone.page, state, 40, 'the cover to fade');
  const sampled = await waits.waitForDrawnFrame(phone.page);
  assert.ok(sampled.sampledColours > 1, 'the first frames are one flat colour');
  await phone.shot('01-loaded');
  phone.checkNoErrors();
  phone.checkRequests();
  env.figures.firstFrameMs = Math.round(firstFrameMs);
  env.figures.loadedMs = Date.now() - started;
  await phone.close();
});

// At one pixel per CSS pixel the renderer antialiases in a buffer of its own and resolves
// it into the canvas, whose buffer has no alpha: the two must agree on the format, or
// the resolve fails and every frame is black.
test('at one pixel per CSS pixel the page draws its frames, antialiased', async (env) => {
  const phone = await openPhone(env, { context: { deviceScaleFactor: 1 } });
  await load(phone, env.url);
  const state = await phone.waitFor('the start prompt', (s) => s.waitsForTap === true);
  assert.strictEqual(state.devicePixelRatio, 1);
  await waits.waitForFrames(phone.page, state, 40, 'the cover to fade');
  const sampled = await waits.waitForDrawnFrame(phone.page);
  assert.ok(sampled.sampledColours > 1, 'the frames at ratio 1 are one flat colour');
  phone.checkNoErrors();
  await phone.close();
});

test('a tap starts the run and a drag to the right steers the dropper to the right-hand columns', async (env) => {
  const phone = await openPhone(env);
  await load(phone, env.url);
  const running = await tapToStart(phone);
  assert.strictEqual(running.column, 0, 'the dropper starts in the middle column');
  await phone.shot('02-tapped');
  const release = await drag(phone, { x: 195, y: 600 }, { x: 330, y: 600 });
  const steered = await phone.waitFor('the dropper in a right-hand column', (s) => s.column > 0);
  await phone.shot('03-dragged-right');
  await release();
  assert.ok(steered.column >= 1 && steered.column <= 2, 'column ' + steered.column);
  phone.checkNoErrors();
  phone.checkRequests();
  await phone.close();
});

// Chromium on a desktop has no notch: the page's safe area (#safe's padding, which is
// env(safe-area-inset-*)) is set the way a phone's browser would report it, and the
// rotation that moves it on a phone is a change of the viewport.
test('the page hands the game its safe area, in pixels, after a rotation', async (env) => {
  const phone = await openPhone(env);
  const first = await load(phone, env.url);
  assert.deepStrictEqual(first.safeAreaPx, [0, 0, 0, 0]);
  await phone.page.evaluate(() => { document.getElementById('safe').style.padding = '47px 0px 34px 0px'; });
  await phone.page.setViewportSize({ width: 844, height: 390 });
  await phone.page.setViewportSize({ width: 390, height: 844 });
  const notched = await phone.waitFor('the safe area', (s) => s.safeAreaPx[1] > 0 && s.heightPx === 2532);
  assert.deepStrictEqual(notched.safeAreaPx, [0, 141, 0, 102]);
  await phone.shot('02-safe-area');
  phone.checkNoErrors();
  await phone.close();
});

// Headless Chromium keeps every tab visible, so the page is told it was hidden the way
// the browser tells it: document.hidden with a visibilitychange event, or a pagehide
// (leaving, or going into the back-forward cache) and a pageshow on the return.
async function setHidden(phone, hidden, how) {
  await phone.page.evaluate(({ hidden, how }) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => hidden });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (hidden ? 'hidden' : 'visible') });
    if (how === 'visibilitychange') document.dispatchEvent(new Event('visibilitychange'));
    else window.dispatchEvent(new PageTransitionEvent(hidden ? 'pagehide' : 'pageshow', { persisted: true }));
  }, { hidden, how });
}

test('hiding the page pauses the game; showing it resumes without a jump', async (env) => {
  const phone = await openPhone(env);
  await load(phone, env.url + '?log=info');
  await tapToStart(phone);
  for (const how of ['visibilitychange', 'pagehide']) {
    await setHidden(phone, true, how);
    const hidden = await phone.waitFor('the pause', (s) => s.paused === true);
    // The one wait on time: nothing may happen while hidden, so time must pass.
    await phone.page.waitForTimeout(1500);
    const stillHidden = await phone.state();
    assert.strictEqual(stillHidden.frames, hidden.frames, 'frames ran while hidden');
    assert.strictEqual(stillHidden.gameTime, hidden.gameTime, 'game time ran while hidden');
    await setHidden(phone, false, how);
    const shown = await phone.waitFor('the return', (s) => s.paused === false && s.frames > hidden.frames + 2);
    // The game goes on from where it stopped: a few frames later, not 1.5 s later.
    const step = shown.gameTime - hidden.gameTime;
    assert.ok(step < 0.1 * (shown.frames - hidden.frames) + 0.05, how + ': game time jumped by ' + step + ' s');
    assert.strictEqual(shown.machine, 'go', 'the run goes on after the return');
  }
  assert.ok(phone.seen.console.some((line) => line.includes('game paused')), 'no pause line in the console');
  assert.ok(phone.seen.console.some((line) => line.includes('game resumed')), 'no resume line in the console');
  await phone.shot('04-resumed');
  phone.checkNoErrors();
  await phone.close();
});

test('a reload keeps the player id, from localStorage', async (env) => {
  const phone = await openPhone(env);
  const first = await load(phone, env.url);
  assert.match(first.uuid, /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
  const stored = await phone.page.evaluate(() => localStorage.getItem('roadfill.UUID'));
  assert.strictEqual(stored, first.uuid);
  await phone.page.reload();
  const second = await load(phone, env.url);
  assert.strictEqual(second.uuid, first.uuid);
  await phone.shot('05-reloaded');
  phone.checkNoErrors();
  await phone.close();
});

test('a browser without crypto.getRandomValues still saves a real player id, never the nil one', async (env) => {
  const phone = await openPhone(env);
  await phone.page.addInitScript(() => {
    Object.defineProperty(window, 'crypto', { configurable: true, value: undefined });
  });
  const first = await load(phone, env.url);
  assert.match(first.uuid, /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
  assert.notStrictEqual(first.uuid, '00000000-0000-0000-0000-000000000000');
  assert.strictEqual(await phone.page.evaluate(() => localStorage.getItem('roadfill.UUID')), first.uuid);
  await phone.page.reload();
  const second = await load(phone, env.url);
  assert.strictEqual(second.uuid, first.uuid, 'the id made without crypto is kept');
  phone.checkNoErrors();
  await phone.close();
});

test('the WebGL context is lost and comes back, and the game goes on', async (env) => {
  const phone = await openPhone(env);
  await load(phone, env.url);
  const lose = () => phone.page.evaluate(() => {
    window.roadfillLoseContext = document.getElementById('canvas').getContext('webgl2').getExtension('WEBGL_lose_context');
    window.roadfillLoseContext.loseContext();
  });
  await lose();
  const lost = await phone.waitFor('the loss', (s) => s.contextLost === true);
  await phone.page.evaluate(() => window.roadfillLoseContext.restoreContext());
  await phone.waitFor('frames after the return', (s) => s.contextLost === false && s.frames > lost.frames + 5);
  await tapToStart(phone);
  const sampled = await waits.waitForDrawnFrame(phone.page);
  assert.ok(sampled.sampledColours > 1, 'nothing drawn after the context came back');
  await phone.shot('06-context-restored');
  // The browser's own warning about the lost context is not ours.
  phone.seen.errors = phone.seen.errors.filter((line) => !/WebGL|context lost/i.test(line));
  phone.checkNoErrors();
  await phone.close();
});

test('the bot plays level 1 to the results screen', async (env) => {
  const phone = await openPhone(env);
  // Drawing is left out, as in the replay: the whole level is the game's logic.
  // Drawing starts at the finish line, for the results screen's picture: drawn frames
  // are slow here, so the bot is still looking at the screen when the picture is taken.
  await load(phone, env.url + '?bot&render=off');
  const finished = await phone.waitFor('the finish', (s) => s.runFrames > 0 && s.machine !== 'go', LIMITS.level);
  assert.strictEqual(finished.drawing, false);
  env.figures.runFrameMs = finished.runFrameMs;
  env.figures.runFrames = finished.runFrames;
  await phone.page.evaluate(() => window.roadfillTest.startDrawing());
  const done = await phone.waitFor('the results screen', (s) => s.headline === 'Level 1 completed');
  assert.strictEqual(done.lastOutcome.outcome, 'won');
  const sampled = await waits.waitForDrawnFrame(phone.page);
  assert.ok(sampled.drawing && sampled.sampledColours > 1, 'the results screen is not drawn');
  await phone.shot('07-level-completed');
  const after = await phone.state();
  assert.strictEqual(after.headline, 'Level 1 completed', 'the results screen went before its picture was taken');
  phone.checkNoErrors();
  phone.checkRequests();
  await phone.close();
});

test('the single-file page plays from a file URL with the network blocked', async (env) => {
  const phone = await openPhone(env, { context: { offline: true } });
  let networkRequests = 0;
  await phone.context.route('**/*', (route) => {
    const url = route.request().url();
    if (url.startsWith('file:') || url.startsWith('data:')) return route.continue();
    ++networkRequests;
    return route.abort();
  });
  const url = 'file://' + path.resolve(pageDir, 'roadfill-single.html');
  await load(phone, url);
  await tapToStart(phone);
  await phone.shot('08-single-file');
  assert.strictEqual(networkRequests, 0);
  phone.checkRequests();
  phone.checkNoErrors();
  await phone.close();
});

test('a browser that cannot unpack the single file\'s code is told so in place of the loading bar', async (env) => {
  const phone = await openPhone(env);
  // A browser from before DecompressionStream (Safari before 16.4).
  await phone.page.addInitScript(() => { delete window.DecompressionStream; });
  await phone.page.goto(env.url + 'roadfill-single.html', { timeout: LIMITS.load });
  await phone.page.waitForFunction(() => document.getElementById('message').textContent !== '', null,
    { timeout: LIMITS.load });
  const shown = await phone.page.evaluate(() => ({
    message: document.getElementById('message').textContent,
    bar: getComputedStyle(document.getElementById('bar')).display,
    loading: getComputedStyle(document.getElementById('loading')).opacity,
  }));
  assert.deepStrictEqual(shown, { message: 'The game could not start in this browser.', bar: 'none', loading: '1' });
  assert.deepStrictEqual(phone.seen.errors, ['console error: roadfill: could not start the game: this browser has no DecompressionStream']);
  await phone.shot('10-single-file-refused');
  await phone.close();
});

test('a run recorded natively plays back in the page to the same outcome', async (env) => {
  // The native roadfill command (CTest passes it); by hand: ROADFILL_NATIVE=build/release/bin/roadfill.
  const native = process.env.ROADFILL_NATIVE;
  if (!native) return 'skipped: ROADFILL_NATIVE names no native roadfill';
  const file = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'roadfill-replay-')), 'run.jsonl');
  const nativeLines = execFileSync(native, ['sim', '--bot', '--levels', '1', '--record', file], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] })
    .split('\n').filter((line) => line.startsWith('{"level"'));
  assert.strictEqual(nativeLines.length, 1, 'the native run printed no outcome');
  const phone = await openPhone(env);
  await phone.page.addInitScript((text) => { window.roadfillReplay = text; }, fs.readFileSync(file, 'utf8'));
  // Drawing is left out: on SwiftShader it costs far more than the game, and the
  // replay checks the game alone.
  await load(phone, env.url + '?replay&render=off');
  await phone.waitFor('the replay to finish', (s) => s.levelsPlayed >= 1 || s.replayDone === true, LIMITS.level);
  const pageLines = phone.seen.console.filter((line) => line.startsWith('log: {"level"')).map((line) => line.slice(5));
  assert.deepStrictEqual(pageLines, nativeLines, 'the page played the recorded run to another outcome');
  env.figures.replayOutcome = pageLines[0];
  await phone.shot('09-replayed');
  phone.checkNoErrors();
  await phone.close();
});

// The other *.test.js files here add their tests through the same helpers:
// module.exports = (test, helpers) => { test('...', async (env) => { ... }); }.
const helpers = { pageDir, artifactDir, openPhone, load, tapToStart, setHidden, drag, serve, waits };
for (const file of fs.readdirSync(__dirname).filter((name) => name.endsWith('.test.js')).sort()) {
  if (file !== path.basename(__filename)) require(path.join(__dirname, file))(test, helpers);
}

async function main() {
  const { server, url } = await serve(pageDir, '127.0.0.1', 0);
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: CHROMIUM_ARGS });
  // contexts: the pages a test opened and has not closed, closed after it whatever its
  // outcome, so a failed test's page does not go on drawing and slow the tests after it.
  const env = { browser, url, figures: {}, contexts: new Set() };
  let failed = 0;
  for (const { name, body } of tests) {
    if (only.length > 0 && !only.some((word) => name.includes(word))) continue;
    const started = Date.now();
    try {
      const note = await body(env);
      console.log((note ? 'ok   ' + name + ' (' + note + ')' : 'ok   ' + name) + ' (' + (Date.now() - started) + ' ms)');
    } catch (error) {
      ++failed;
      console.log('FAIL ' + name + ' (' + (Date.now() - started) + ' ms)\n     ' + String(error.stack || error).replace(/\n/g, '\n     '));
    }
    for (const context of [...env.contexts]) await context.close().catch(() => {});
  }
  await browser.close();
  server.close();
  console.log('figures: ' + JSON.stringify(env.figures));
  console.log(failed === 0 ? 'all browser tests passed' : failed + ' browser test(s) failed');
  process.exit(failed === 0 ? 0 : 1);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
