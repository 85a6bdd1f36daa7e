// SPDX-License-Identifier: GPL-3.0-or-later
// The page in another language: the address or the browser's languages choose it, only that
// language's package is fetched (none for English), and its words are drawn.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const h = require("./support/harness.js");
const r = require("./support/round.js");

const stage = h.useBrowserAndSite();

// Opens the page and returns the language the game chose and the language files fetched.
async function open(contextOptions, query) {
  const context = await h.newContext(stage.browser, contextOptions);
  const page = await context.newPage();
  const fetched = [];
  page.on("request", (r) => {
    const file = new URL(r.url()).pathname;
    if (file.includes("/lang/")) fetched.push(path.basename(file));
  });
  await h.openGame(page, stage.server.url() + (query || ""));
  const language = await h.probe(page, "language");
  return { context, page, language, fetched: fetched.sort() };
}

test("English fetches no language package", async () => {
  const { context, language, fetched } = await open({ locale: "en-US" });
  assert.equal(language, "en");
  assert.deepEqual(fetched, []);
  await context.close();
});

test("the browser's language picks the game's, and only its package is fetched", async () => {
  for (const [locale, code] of [["es-MX", "es"], ["pt-PT", "pt-BR"], ["zh-CN", "zh-Hans"]]) {
    const { context, language, fetched } = await open({ locale });
    assert.equal(language, code, locale);
    assert.deepEqual(fetched, [`lang-${code}.data`, `lang-${code}.js`], locale);
    await context.close();
  }
});

test("?lang= wins over the browser's language, and an unknown one is English", async () => {
  let run = await open({ locale: "de-DE" }, "?lang=ar");
  assert.equal(run.language, "ar");
  assert.deepEqual(run.fetched, ["lang-ar.data", "lang-ar.js"]);
  await run.context.close();
  run = await open({ locale: "ja-JP" }, "?lang=xx");
  assert.equal(run.language, "en");
  assert.deepEqual(run.fetched, []);
  await run.context.close();
});

test("each language's package is at most about a megabyte and a half", () => {
  const folder = path.join(h.SITE, "lang");
  for (const file of fs.readdirSync(folder).filter((f) => f.endsWith(".data"))) {
    const size = fs.statSync(path.join(folder, file)).size;
    assert.ok(size < 1.6 * 1024 * 1024, `${file}: ${size} bytes`);
  }
});

test("with a voice of the language, a touch asks speechSynthesis for the name in it", async () => {
  const context = await h.newContext(stage.browser, { locale: "es-ES" });
  const page = await context.newPage();
  // A browser with one Spanish voice that records what it is asked to say.
  await page.addInitScript(() => {
    window.spoken = [];
    const voice = { lang: "es-ES", name: "Prueba", default: true };
    Object.defineProperty(window, "speechSynthesis", {
      value: {
        getVoices: () => [voice],
        speak: (u) => window.spoken.push({ text: u.text, lang: u.lang }),
        cancel: () => {},
      },
    });
    window.SpeechSynthesisUtterance = function (text) { this.text = text; };
  });
  await h.openGame(page, stage.server.url());
  // Title -> level 1 -> pictures, the voice on, then one find.
  await r.tap(page, "mouse", [r.PLAY_BUTTON.x, r.PLAY_BUTTON.y]);
  const levels = await r.levelSelectReady(page);
  await r.tap(page, "mouse", levels.targets.level1);
  const chooser = await r.screenIs(page, (s) => s.popup === "chooser" && s.targets.pictures);
  await r.tap(page, "mouse", chooser.targets.pictures);
  await r.screenShown(page, "Level1");
  const voiceButton = h.pagePoint(963, 37);
  await page.mouse.click(voiceButton.x, voiceButton.y);
  await h.waitForProbe(page, "setting:SpellingCheck", (on) => on === true);
  const play = await r.screenIs(page, (s) => s.targets.wanted1);
  await r.tap(page, "mouse", play.targets.wanted1);
  await page.waitForFunction(() => window.spoken.length > 0, null, { timeout: 5000 });
  const spoken = await page.evaluate(() => window.spoken);
  const animals = ["Oso", "Gato", "Vaca", "Perro", "Tortuga", "Elefante", "Jirafa", "Caballo", "Rata",
    "Serpiente"];
  assert.equal(spoken.length, 1, JSON.stringify(spoken));
  for (const s of spoken) {
    assert.equal(s.lang, "es-ES");
    assert.ok(animals.includes(s.text), s.text);
  }
  await context.close();
});
