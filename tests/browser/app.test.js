// The installed app (roadfill.html with its manifest and service worker): what a phone
// installs, a start without the network, a new build taking over from the old cache,
// and the page rules that keep an app's screen still. Run by web.test.js.
'use strict';
const assert = require('assert');
const fs = require('fs');
const os = require('os');
const path = require('path');

// The page's files, as the build writes them: the service worker's list.
function appFiles(pageDir) {
  const worker = fs.readFileSync(path.join(pageDir, 'roadfill-sw.js'), 'utf8');
  const list = /const FILES = \[([^\]]*)\]/.exec(worker);
  assert.ok(list, 'the service worker names no files');
  return list[1].split(',').map((entry) => entry.trim().replace(/^'|'$/g, '')).filter((file) => file !== './');
}

// The page's service worker controls it, with its cache filled.
async function waitForWorker(phone) {
  await phone.page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 30000 });
  return phone.page.evaluate(() => caches.keys());
}

module.exports = (test, { pageDir, openPhone, load, tapToStart, setHidden, serve, waits }) => {
  test('the app manifest parses, names icons that exist and matches the loading screen', async (env) => {
    const phone = await openPhone(env);
    await load(phone, env.url);
    const href = await phone.page.evaluate(() => document.querySelector('link[rel="manifest"]').href);
    const response = await phone.page.request.get(href);
    assert.strictEqual(response.status(), 200);
    assert.match(response.headers()['content-type'], /^application\/manifest\+json/);
    const manifest = JSON.parse(await response.text());
    assert.strictEqual(manifest.name, 'Roadfill');
    assert.strictEqual(manifest.short_name, 'Roadfill');
    assert.strictEqual(manifest.display, 'standalone');
    assert.strictEqual(manifest.orientation, 'portrait');
    // The app's splash and bars in the loading screen's colour.
    const loading = await phone.page.evaluate(() => ({
      screen: getComputedStyle(document.getElementById('loading')).backgroundColor,
      theme: document.querySelector('meta[name="theme-color"]').content,
    }));
    const asRgb = (hex) => phone.page.evaluate((css) => {
      const probe = document.createElement('div');
      probe.style.color = css;
      document.body.appendChild(probe);
      return getComputedStyle(probe).color;
    }, hex);
    assert.strictEqual(await asRgb(manifest.background_color), loading.screen);
    assert.strictEqual(await asRgb(manifest.theme_color), loading.screen);
    assert.strictEqual(manifest.theme_color, loading.theme);
    // Each icon is there, a PNG of the size it says, and a picture (not one flat colour).
    assert.ok(manifest.icons.length >= 2);
    for (const icon of manifest.icons) {
      const url = new URL(icon.src, href).href;
      const size = await phone.page.evaluate(async (src) => {
        const image = new Image();
        image.src = src;
        await image.decode();
        const canvas = document.createElement('canvas');
        canvas.width = image.naturalWidth;
        canvas.height = image.naturalHeight;
        const context = canvas.getContext('2d');
        context.drawImage(image, 0, 0);
        const pixels = context.getImageData(0, 0, canvas.width, canvas.height).data;
        const colours = new Set();
        for (let i = 0; i < pixels.length; i += 4 * 97) colours.add(pixels[i] << 16 | pixels[i + 1] << 8 | pixels[i + 2]);
        return { size: image.naturalWidth + 'x' + image.naturalHeight, colours: colours.size };
      }, url);
      assert.strictEqual(size.size, icon.sizes, icon.src);
      assert.strictEqual(icon.type, 'image/png');
      assert.ok(size.colours > 20, icon.src + ' is nearly one colour');
    }
    phone.checkNoErrors();
    phone.checkRequests();
    await phone.close();
  });

  test('a start without the network plays level 1 to its end', async (env) => {
    const phone = await openPhone(env);
    await load(phone, env.url);
    const caches = await waitForWorker(phone);
    assert.strictEqual(caches.length, 1);
    await phone.context.setOffline(true);
    phone.seen.requests = [];
    const fromNetwork = [];
    phone.page.on('requestfinished', async (request) => {
      const response = await request.response();
      if (response && !response.fromServiceWorker()) fromNetwork.push(request.url());
    });
    await load(phone, env.url + '?bot&render=off');
    const done = await phone.waitFor('the end of level 1', (s) => s.levelsPlayed >= 1, 120000);
    assert.strictEqual(done.lastOutcome.outcome, 'won');
    assert.strictEqual(done.storeButton, undefined, 'the page shows the playable ad\'s store button');
    assert.ok(phone.seen.requests.length >= 4, 'the page asked for its files');
    assert.deepStrictEqual(fromNetwork, [], 'files came from the network while offline');
    phone.checkNoErrors();
    await phone.close();
  });

  test('a new build\'s page takes over from the old cache and keeps the player id and the mute', async (env) => {
    // The build's files in a folder of this test's own, on a server (an origin) of its own.
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'roadfill-app-'));
    for (const file of ['roadfill-sw.js', ...appFiles(pageDir)]) fs.copyFileSync(path.join(pageDir, file), path.join(dir, file));
    const { server, url } = await serve(dir, '127.0.0.1', 0);
    const phone = await openPhone(env);
    try {
      const first = await load(phone, url);
      const [oldCache] = await waitForWorker(phone);
      // The player mutes the game (the toggle, top left).
      await phone.page.touchscreen.tap(38, 38);
      await phone.waitFor('the mute', (s) => s.muted === true, 5000);

      // The next build: another page, so another version of the worker.
      const html = path.join(dir, 'roadfill.html');
      fs.writeFileSync(html, fs.readFileSync(html, 'utf8').replace('<head>', '<head>\n<meta name="roadfill-build" content="next">'));
      const worker = path.join(dir, 'roadfill-sw.js');
      const newCache = oldCache + '-next';
      fs.writeFileSync(worker, fs.readFileSync(worker, 'utf8').replace("'" + oldCache + "'", "'" + newCache + "'"));
      const isNext = () => phone.page.evaluate(() => document.querySelector('meta[name="roadfill-build"]') !== null);

      // The second start still plays the old build, from its cache; once it has loaded,
      // the new build's worker takes over and the old cache goes.
      await phone.page.reload();
      await load(phone, url);
      assert.strictEqual(await isNext(), false, 'the old build\'s start mixed in the new page');
      const cachesNow = () => phone.page.evaluate(() => caches.keys());
      for (const start = Date.now(); (await cachesNow()).join() !== newCache;) {
        assert.ok(Date.now() - start < 30000, 'the new build never took over; caches ' + (await cachesNow()).join());
        await phone.page.waitForTimeout(100);
      }

      // The third start is the new build, with the saved id and the mute.
      await phone.page.reload();
      const third = await load(phone, url);
      assert.strictEqual(await isNext(), true, 'the new build did not take over');
      assert.deepStrictEqual(await phone.page.evaluate(() => caches.keys()), [newCache]);
      assert.strictEqual(third.uuid, first.uuid);
      assert.strictEqual(third.muted, true);
      await tapToStart(phone);
      phone.checkNoErrors();
    } finally {
      await phone.close();
      server.close();
      fs.rmSync(dir, { recursive: true, force: true });
    }
  });

  // The installed app is the page in a window of its own. Nothing in the page depends on
  // the display mode (Chromium here cannot emulate one), so what the page does in a tab
  // it does as an app: checked here, with no display-mode branch anywhere in it.
  test('the installed app keeps the screen still and pauses when hidden', async (env) => {
    const phone = await openPhone(env);
    await load(phone, env.url + '?log=info');
    const html = fs.readFileSync(path.join(pageDir, 'roadfill.html'), 'utf8');
    assert.ok(!/display-mode|standalone/.test(html), 'the page behaves differently as an app');
    const page = await phone.page.evaluate(() => {
      const style = getComputedStyle(document.body);
      const canvas = document.getElementById('canvas').getBoundingClientRect();
      // What the page does with a long press, a double tap, a selection and a drag.
      const refused = {};
      for (const [type, make] of [['contextmenu', () => new MouseEvent('contextmenu', { bubbles: true, cancelable: true })],
        ['dblclick', () => new MouseEvent('dblclick', { bubbles: true, cancelable: true })],
        ['selectstart', () => new Event('selectstart', { bubbles: true, cancelable: true })],
        ['touchmove', () => new TouchEvent('touchmove', { bubbles: true, cancelable: true })]]) {
        const event = make();
        document.getElementById('canvas').dispatchEvent(event);
        refused[type] = event.defaultPrevented;
      }
      return {
        overscroll: style.overscrollBehaviorY, touchAction: style.touchAction, userSelect: style.userSelect,
        callout: style.webkitTouchCallout, canvas: [canvas.x, canvas.y, canvas.width, canvas.height], refused,
        viewport: document.querySelector('meta[name="viewport"]').content,
      };
    });
    assert.strictEqual(page.overscroll, 'none', 'pull-to-refresh and the bounce stay on');
    assert.strictEqual(page.touchAction, 'none', 'double-tap zoom stays on');
    assert.strictEqual(page.userSelect, 'none');
    assert.deepStrictEqual(page.canvas, [0, 0, 390, 844], 'the game does not fill the screen');
    assert.deepStrictEqual(page.refused, { contextmenu: true, dblclick: true, selectstart: true, touchmove: true });
    assert.match(page.viewport, /user-scalable=no/);
    assert.match(page.viewport, /viewport-fit=cover/);
    const prompt = await phone.waitFor('the start prompt', (s) => s.waitsForTap === true);
    // The level's cover fades out over its first frames: the picture is of the game.
    await waits.waitForFrames(phone.page, prompt, 40, 'the cover to fade');
    await phone.shot('app-start');
    // Hidden (the app sent to the background) and back: paused, then on without a jump.
    await tapToStart(phone);
    await setHidden(phone, true, 'visibilitychange');
    const hidden = await phone.waitFor('the pause', (s) => s.paused === true, 5000);
    await phone.page.waitForTimeout(1000);
    assert.strictEqual((await phone.state()).gameTime, hidden.gameTime, 'game time ran while hidden');
    await setHidden(phone, false, 'visibilitychange');
    const shown = await phone.waitFor('the return', (s) => !s.paused && s.frames > hidden.frames + 2, 5000);
    assert.ok(shown.gameTime - hidden.gameTime < 0.1 * (shown.frames - hidden.frames) + 0.05, 'game time jumped');
    phone.checkNoErrors();
    phone.checkRequests();
    await phone.close();
  });
};
