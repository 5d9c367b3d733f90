// The playable ad (roadfill-ad.html): in an ad container (a stand-in mraid object) it
// starts only once the container is ready and the ad on screen, pauses when it leaves
// the screen, and its end panel's button opens the store link through the container;
// outside one it starts at once and opens the link in a new tab. It asks for nothing
// after its own file. Run by web.test.js.
'use strict';
const assert = require('assert');
const fs = require('fs');
const path = require('path');

// The store link the build put in (ROADFILL_STORE_LINK in the web build's cache).
function storeLink(pageDir) {
  const cache = fs.readFileSync(path.join(pageDir, '..', 'CMakeCache.txt'), 'utf8');
  const entry = /^ROADFILL_STORE_LINK:STRING=(.*)$/m.exec(cache);
  assert.ok(entry, 'the web build has no ROADFILL_STORE_LINK');
  return entry[1];
}

// An MRAID 2 container as the ad sees it: loading at first, then driven by the test
// (window.mraidStub.ready(), .setViewable(v)); it records what the ad opens.
function installContainer() {
  const listeners = {};
  const container = {
    state: 'loading', viewable: false, opened: [],
    getVersion: () => '2.0',
    getState: () => container.state,
    isViewable: () => container.viewable,
    addEventListener: (type, listener) => { (listeners[type] = listeners[type] || []).push(listener); },
    removeEventListener: () => {},
    open: (url) => { container.opened.push(url); },
  };
  const fire = (type, ...args) => (listeners[type] || []).forEach((listener) => listener(...args));
  window.mraid = container;
  window.mraidStub = {
    ready: () => { container.state = 'default'; fire('ready'); },
    setViewable: (viewable) => { container.viewable = viewable; fire('viewableChange', viewable); },
    opened: () => container.opened,
  };
}

// Opens the ad from the test server; every request after its own file is refused and
// counted.
async function openAd(env, phone, query) {
  const url = env.url + 'roadfill-ad.html' + query;
  const others = [];
  await phone.page.route('**/*', (route) => {
    if (route.request().url() === url) return route.continue();
    others.push(route.request().url());
    return route.abort();
  });
  await phone.page.goto(url);
  // The shell is up (it answers the hook), whether or not a frame has run.
  await phone.page.waitForFunction(() => {
    try {
      return window.roadfillTest.state().paused !== undefined;
    } catch (e) {
      return false;  // the code is still loading
    }
  }, null, { timeout: 60000 });
  return others;
}

// Level 1 runs to its end panel (its holes lie under the dropper's start: no steering
// needed), drawn from the finish on for the picture; the store button's centre in CSS
// pixels. Nobody taps the panel, so it stays.
async function playToEndPanel(phone) {
  await phone.waitFor('the finish', (s) => s.runFrames > 0 && s.machine !== 'go', 120000);
  await phone.page.evaluate(() => window.roadfillTest.startDrawing());
  const panel = await phone.waitFor('the end panel with the store button', (s) => s.headline && s.storeButton, 30000);
  return { x: panel.storeButton.x / panel.devicePixelRatio,
           y: (panel.heightPx - panel.storeButton.y) / panel.devicePixelRatio, headline: panel.headline };
}

module.exports = (test, { pageDir, openPhone, tapToStart }) => {
  test('the playable ad waits for its container, pauses off screen and opens the store through mraid', async (env) => {
    const link = storeLink(pageDir);
    const phone = await openPhone(env);
    await phone.page.addInitScript(installContainer);
    const others = await openAd(env, phone, '?render=off');
    // Loading, then ready but not on screen: the game does not start.
    const waiting = await phone.waitFor('the game to wait', (s) => s.paused === true, 10000);
    await phone.page.evaluate(() => window.mraidStub.ready());
    await phone.page.waitForTimeout(500);
    const notViewable = await phone.state();
    assert.strictEqual(waiting.frames, 0, 'frames ran while the container was loading');
    assert.strictEqual(notViewable.frames, 0, 'frames ran while the ad was off screen');
    assert.strictEqual(notViewable.gameTime, 0);
    // On screen: it starts.
    await phone.page.evaluate(() => window.mraidStub.setViewable(true));
    const running = await tapToStart(phone);
    // Off screen again: paused, no time passes; back: on from where it was.
    await phone.page.evaluate(() => window.mraidStub.setViewable(false));
    const hidden = await phone.waitFor('the pause', (s) => s.paused === true, 5000);
    assert.ok(hidden.frames >= running.frames);
    await phone.page.waitForTimeout(500);
    assert.strictEqual((await phone.state()).gameTime, hidden.gameTime, 'game time ran off screen');
    await phone.page.evaluate(() => window.mraidStub.setViewable(true));
    const back = await phone.waitFor('the return', (s) => !s.paused && s.frames > hidden.frames + 2, 5000);
    assert.ok(back.gameTime - hidden.gameTime < 0.1 * (back.frames - hidden.frames) + 0.05, 'game time jumped');
    // The end panel's button goes to the store through the container, and the panel stays.
    const button = await playToEndPanel(phone);
    await phone.shot('ad-end-panel');
    await phone.page.touchscreen.tap(button.x, button.y);
    await phone.page.waitForFunction(() => window.mraidStub.opened().length > 0, null, { timeout: 5000 });
    assert.deepStrictEqual(await phone.page.evaluate(() => window.mraidStub.opened()), [link]);
    assert.strictEqual((await phone.state()).headline, button.headline, 'the store button left the end panel');
    assert.deepStrictEqual(others, [], 'the ad asked for more than its own file');
    phone.checkNoErrors();
    await phone.close();
  });

  test('without a container the playable ad starts at once and opens the store in a new tab', async (env) => {
    const link = storeLink(pageDir);
    const phone = await openPhone(env);
    await phone.page.addInitScript(() => {
      window.opened = [];
      window.open = (url, target) => { window.opened.push([url, target]); return null; };
    });
    const others = await openAd(env, phone, '?render=off');
    await tapToStart(phone);
    const button = await playToEndPanel(phone);
    await phone.page.touchscreen.tap(button.x, button.y);
    await phone.page.waitForFunction(() => window.opened.length > 0, null, { timeout: 5000 });
    assert.deepStrictEqual(await phone.page.evaluate(() => window.opened), [[link, '_blank']]);
    assert.deepStrictEqual(others, [], 'the ad asked for more than its own file');
    phone.checkNoErrors();
    await phone.close();
  });
};
