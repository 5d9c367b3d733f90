// Waiting in the browser tests: on conditions, never on time. Each wait polls the page's
// state (window.roadfillTest.state()) until a condition holds (a frame drawn, a screen
// shown, a state reached) and fails with the last state it saw. The limits are generous,
// so the tests pass on a loaded machine (Chromium on SwiftShader at 30 ms a frame alone
// may take ten times that while other builds run); they only bound a run that is stuck.
// ROADFILL_BROWSER_PATIENCE=N multiplies them all (a slower machine still).
'use strict';

const PATIENCE = Number(process.env.ROADFILL_BROWSER_PATIENCE) > 0 ? Number(process.env.ROADFILL_BROWSER_PATIENCE) : 1;

// Milliseconds: the page's load (fetching and compiling the wasm), a state the game
// reaches in a few frames, and a whole level played.
const LIMITS = {
  load: 240000 * PATIENCE,
  state: 90000 * PATIENCE,
  level: 400000 * PATIENCE,
};

const POLL_MS = 50;

// Polls read() until predicate holds; returns what read() last gave.
async function pollUntil(what, read, predicate, timeoutMs = LIMITS.state) {
  const start = Date.now();
  let last;
  for (;;) {
    last = await read();
    if (predicate(last)) return last;
    if (Date.now() - start >= timeoutMs) break;
    await new Promise((resolve) => setTimeout(resolve, POLL_MS));
  }
  throw new Error('timed out after ' + Math.round((Date.now() - start) / 1000) + ' s waiting for ' + what +
                  '; last state ' + JSON.stringify(last));
}

// The page's state once predicate holds.
function waitForState(page, what, predicate, timeoutMs = LIMITS.state) {
  return pollUntil(what, () => page.evaluate(() => window.roadfillTest.state()), predicate, timeoutMs);
}

// The state once the game has run `count` more frames than in `since` (a state).
function waitForFrames(page, since, count, what = count + ' more frames', timeoutMs = LIMITS.state) {
  return waitForState(page, what, (s) => s.frames >= since.frames + count, timeoutMs);
}

// The state once a frame has been drawn and sampled (its colours counted): the page
// shows a picture, not a blank canvas.
async function waitForDrawnFrame(page, timeoutMs = LIMITS.state) {
  await page.evaluate(() => window.roadfillTest.sampleFrame());
  return waitForState(page, 'a drawn frame to be sampled', (s) => s.sampledColours >= 0, timeoutMs);
}

module.exports = { PATIENCE, LIMITS, pollUntil, waitForState, waitForFrames, waitForDrawnFrame };
