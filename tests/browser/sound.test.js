// The page's sound (Web Audio), heard from outside: the test wraps the browser's own
// AudioContext and AudioBufferSourceNode before the page runs, so it counts the
// contexts the page makes and every voice it starts and stops, with no test code in
// the page. Drawing is left out (?render=off): the sound does not depend on it.
'use strict';
const assert = require('assert');

module.exports = (test, { openPhone, load, tapToStart, setHidden, waits }) => {
  // window.roadfillHeard: the contexts made, the voices started (and stopped by the
  // page), and those still playing.
  function listen() {
    const heard = (window.roadfillHeard = { contexts: [], started: [], stopped: new Set(), playing: new Set() });
    const RealContext = window.AudioContext;
    window.AudioContext = class extends RealContext {
      constructor(...args) {
        super(...args);
        heard.contexts.push(this);
      }
    };
    const start = AudioBufferSourceNode.prototype.start;
    AudioBufferSourceNode.prototype.start = function (...args) {
      heard.started.push(this);
      heard.playing.add(this);
      this.addEventListener('ended', () => heard.playing.delete(this));
      return start.apply(this, args);
    };
    const stop = AudioBufferSourceNode.prototype.stop;
    AudioBufferSourceNode.prototype.stop = function (...args) {
      heard.stopped.add(this);
      return stop.apply(this, args);
    };
  }
  const heard = (page) => page.evaluate(() => {
    const h = window.roadfillHeard;
    return { states: h.contexts.map((c) => c.state), started: h.started.length, playing: h.playing.size };
  });
  const until = (page, what, predicate) => waits.pollUntil(what, () => heard(page), predicate);

  test('the page is silent until the first touch, then plays the game\'s sounds; the mute and a hidden page stop them',
    async (env) => {
      const phone = await openPhone(env);
      await phone.page.addInitScript(listen);
      const loaded = await load(phone, env.url + '?render=off');
      // The music's first pass is asked for on the first frame: before any touch, so
      // it is not heard, and nothing bursts out at the touch either.
      await phone.waitFor('a few frames', (s) => s.frames > loaded.frames + 10);
      assert.deepStrictEqual(await heard(phone.page), { states: ['suspended'], started: 0, playing: 0 });

      await tapToStart(phone);
      await until(phone.page, 'the context to run', (h) => h.states[0] === 'running');
      await until(phone.page, 'the run\'s sounds', (h) => h.started >= 3);

      // At most 24 voices at once: thirty more of the longest clip, and the six that
      // started first gave way.
      const crowd = await phone.page.evaluate(() => {
        const audio = window.Module.roadfillAudio;
        const length = (id) => (audio.clips[id] ? audio.clips[id].duration : 0);
        const longest = audio.clips.reduce((best, clip, id) => (length(id) > length(best) ? id : best), 0);
        for (let i = 0; i < 30; ++i) audio.play(longest, 0.01, 1);
        const ours = window.roadfillHeard.started.slice(-30);
        window.roadfillCrowd = ours.slice(6);
        return { voices: audio.voices.length, lastStillPlay: audio.voices.every((v, i) => v === ours[6 + i]),
                 firstGaveWay: ours.slice(0, 6).every((v) => window.roadfillHeard.stopped.has(v)) };
      });
      assert.deepStrictEqual(crowd, { voices: 24, lastStillPlay: true, firstGaveWay: true });

      // The mute (the toggle, top left) stops every voice at once (the crowd's are 8 s
      // long), and no new one starts.
      await phone.page.touchscreen.tap(38, 38);
      const muted = await phone.waitFor('the mute', (s) => s.muted === true);
      assert.ok(await phone.page.evaluate(() => window.roadfillCrowd.every((v) => window.roadfillHeard.stopped.has(v))),
        'the mute left voices playing');
      const silent = await until(phone.page, 'every voice to stop', (h) => h.playing === 0);
      await phone.waitFor('two seconds of the run', (s) => s.gameTime > muted.gameTime + 2);
      assert.strictEqual((await heard(phone.page)).started, silent.started, 'a sound started while muted');
      // Back on, the tap on the toggle is the first thing heard.
      await phone.page.touchscreen.tap(38, 38);
      await phone.waitFor('the sound back on', (s) => s.muted === false);
      await until(phone.page, 'the toggle\'s tap', (h) => h.started > silent.started);

      // A hidden page suspends the context; back in view it runs again.
      await setHidden(phone, true, 'visibilitychange');
      await until(phone.page, 'the context to be suspended', (h) => h.states[0] === 'suspended');
      await setHidden(phone, false, 'visibilitychange');
      await until(phone.page, 'the context to run again', (h) => h.states[0] === 'running');
      phone.checkNoErrors();
      await phone.close();
    });

  test('a browser without Web Audio plays the game silent, without an error', async (env) => {
    const phone = await openPhone(env);
    await phone.page.addInitScript(() => {
      delete window.AudioContext;
      delete window.webkitAudioContext;
    });
    await load(phone, env.url + '?render=off');
    await tapToStart(phone);
    // The toggle still keeps the player's choice.
    await phone.page.touchscreen.tap(38, 38);
    await phone.waitFor('the mute', (s) => s.muted === true);
    assert.ok(phone.seen.console.some((line) => line.includes('this browser has no Web Audio')), 'no warning said why');
    phone.checkNoErrors();
    await phone.close();
  });
};
