// SPDX-License-Identifier: GPL-3.0-or-later
// Sound under the browser's default rule (no autoplay flag): the AudioContext waits for a
// user activation; the first touch (whose touchend is one) starts it, samples are written,
// and with the music switched on it plays. The state is read through CDP without a user
// gesture, so nothing but the touch can count as one.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const h = require("./support/harness.js");
const r = require("./support/round.js");

const stage = h.useBrowserAndSite();

// Counts the non-silent samples SDL's audio callback writes.
function countSamples() {
  window.loudSamples = 0;
  const d = Object.getOwnPropertyDescriptor(AudioNode.prototype, "onaudioprocess") ||
            Object.getOwnPropertyDescriptor(ScriptProcessorNode.prototype, "onaudioprocess");
  Object.defineProperty(ScriptProcessorNode.prototype, "onaudioprocess", {
    configurable: true,
    get() { return d.get.call(this); },
    set(handler) {
      d.set.call(this, (e) => {
        handler(e);
        const data = e.outputBuffer.getChannelData(0);
        for (let i = 0; i < data.length; ++i) if (Math.abs(data[i]) > 1e-4) ++window.loudSamples;
      });
    },
  });
}

test("the first touch starts the sound, and the music plays", async () => {
  const context = await h.newContext(stage.browser, { hasTouch: true, isMobile: true });
  const page = await context.newPage();
  await page.addInitScript(countSamples);
  const cdp = await context.newCDPSession(page);
  const read = async (expression) => {
    const { result, exceptionDetails } = await cdp.send("Runtime.evaluate", {
      expression, returnByValue: true, userGesture: false, awaitPromise: true,
    });
    if (exceptionDetails) throw new Error(exceptionDetails.text);
    return result.value;
  };
  // Looked at in the page once per animation frame (the game's and the audio's state move
  // with them) until it holds or 20 s are over; a load in between starts the look again.
  const until = async (expression, what) => {
    const end = Date.now() + 20000;
    const look = `new Promise((done) => {
      const end = performance.now() + ${20000};
      const again = () => {
        let value;
        try { value = (${expression}); } catch (e) { value = undefined; }
        if (value || performance.now() > end) done(value || null);
        else requestAnimationFrame(again);
      };
      again();
    })`;
    while (Date.now() < end) {
      let value;
      try {
        value = await read(look);
      } catch (e) {
        if (!/context|destroyed|navigat/i.test(String(e))) throw e;
        continue;  // the page navigated while it looked
      }
      if (value) return value;
    }
    throw new Error(what + ": " + JSON.stringify(await read("window.quennetAudioStates && quennetAudioStates()")));
  };
  page.goto(stage.server.url());
  await until("document.body && document.body.dataset.state === 'playing'", "the page did not start");
  await until("quennetAudioStates().length > 0", "no AudioContext");
  assert.deepEqual(await read("quennetAudioStates()"), ["suspended"], "sound ran before any touch");

  // One touch, on the music switch.
  await r.tap(page, "touch", [r.SOUND_BUTTON.x, r.SOUND_BUTTON.y]);
  await until("quennetAudioStates()[0] === 'running'", "the touch did not start the sound");
  await until("JSON.parse(Module.probe('screen')).music", "the music is not on");
  const before = await read("window.loudSamples");
  await until(`window.loudSamples > ${before} + 4000`, "no music is written");
  await context.close();
});
