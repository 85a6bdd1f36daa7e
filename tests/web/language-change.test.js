// SPDX-License-Identifier: GPL-3.0-or-later
// A language chosen in the settings while the game runs: its package is fetched then (not
// before), and at "Done" the game and the page's own words switch to it, right to left and in
// its own font for Arabic; a package that cannot be fetched keeps the language, with one log
// line. The other-tab screen, shown before any game file is there, is in the language too.
// Every expected word is read from the language's texts file, the words' one source.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const h = require("./support/harness.js");
const r = require("./support/round.js");

const stage = h.useBrowserAndSite();

const GROWN_UPS = h.pagePoint(340, 722);
const LANGUAGE_MINUS = h.pagePoint(620, 600);  // the first row of the settings: the language
const LANGUAGE_PLUS = h.pagePoint(890, 600);
const LANGUAGE_PLUS_RTL = h.pagePoint(1024 - 890, 600);  // the rows mirrored in Arabic
const DONE = h.pagePoint(512, 80);
const NUMBERS = ["", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"];

// The [words] of assets/lang/<code>/texts.txt.
function wordsOf(code) {
  const file = path.join(__dirname, "../../assets/lang", code, "texts.txt");
  const words = {};
  let section = "";
  for (const raw of fs.readFileSync(file, "utf8").split("\n")) {
    const line = raw.trim();
    if (!line || line.startsWith("#")) continue;
    if (/^\[\w+\]$/.test(line)) {
      section = line;
      continue;
    }
    const at = line.indexOf(" =");
    if (section === "[words]" && at > 0) words[line.slice(0, at).trim()] = line.slice(at + 2).trim();
  }
  return words;
}

async function answerGate(page) {
  const asked = await page.evaluate(() => document.getElementById("gate").dataset.asked);
  const [left, right] = asked.split(" times ").map((w) => NUMBERS.indexOf(w));
  for (const digit of String(left * right)) await page.click(`#gate [data-key="${digit}"]`);
}

// An English page on the settings screen; `fetched` lists the language files asked for.
async function openSettings(options = {}) {
  // A route sees no request the service worker makes: none then (it is no part of this).
  const context = await h.newContext(stage.browser, { locale: "en-US", serviceWorkers: "block" });
  const page = await context.newPage();
  if (options.route) await page.route(options.route, (route) => route.abort());
  const fetched = [];
  page.on("request", (q) => {
    const file = new URL(q.url()).pathname;
    if (file.includes("/lang/")) fetched.push(path.basename(file));
  });
  const log = await h.openGame(page, stage.server.url());
  await r.screenIs(page, (s) => s.screen === "MainMenu");
  await page.mouse.click(GROWN_UPS.x, GROWN_UPS.y);
  await page.waitForSelector("#gate", { state: "visible" });
  await answerGate(page);
  await r.screenIs(page, (s) => s.screen === "Settings");
  return { context, page, fetched, log };
}

// Steps the language entry and waits until the choice is stored (the page keeps a copy).
async function stepLanguage(page, button, times, code) {
  await h.waitForRest(page);  // the screen laid out in its language
  for (let i = 0; i < times; ++i) await page.mouse.click(button.x, button.y);
  await page.waitForFunction((c) => localStorage.getItem("quennet-language") === c, code);
}

test("a language chosen in the settings applies at Done: its package, the game, the page's words", async () => {
  const { context, page, fetched } = await openSettings();
  // en -> zh-Hans -> ar (the list wraps around).
  await stepLanguage(page, LANGUAGE_MINUS, 2, "ar");
  assert.deepEqual(fetched, [], "nothing fetched before Done");
  await page.mouse.click(DONE.x, DONE.y);
  await h.waitForProbe(page, "language", (code) => code === "ar");
  await r.screenIs(page, (s) => s.screen === "MainMenu");
  assert.deepEqual(fetched.sort(), ["lang-ar.data", "lang-ar.js"]);

  const words = wordsOf("ar");
  const page_ = await page.evaluate(() => ({
    lang: document.documentElement.lang,
    fullscreen: document.getElementById("fullscreen").title,
    elsewhere: document.getElementById("elsewhere-text").textContent,
    font: getComputedStyle(document.documentElement).getPropertyValue("--lang-font"),
    faces: [...document.fonts].map((f) => f.family),
  }));
  assert.equal(page_.lang, "ar");
  assert.equal(page_.fullscreen, words["Full screen"]);
  assert.equal(page_.elsewhere, words["The game is open in another tab."]);
  assert.match(page_.font, /quennet-lang/);
  assert.ok(page_.faces.some((f) => /quennet-lang/.test(f)), page_.faces.join(","));

  // The gate, opened again, is in Arabic, right to left.
  await page.mouse.click(GROWN_UPS.x, GROWN_UPS.y);
  await page.waitForSelector("#gate", { state: "visible" });
  const gate = await page.evaluate(() => {
    const title = document.getElementById("gate-title");
    return { text: title.textContent, direction: getComputedStyle(title).direction };
  });
  assert.deepEqual(gate, { text: words["Ask a grown-up"], direction: "rtl" });
  await page.keyboard.press("Escape");
  await page.waitForSelector("#gate", { state: "hidden" });

  // And back to English: the package there is kept, the English words come back.
  await page.mouse.click(GROWN_UPS.x, GROWN_UPS.y);
  await page.waitForSelector("#gate", { state: "visible" });
  await answerGate(page);
  await r.screenIs(page, (s) => s.screen === "Settings");
  await stepLanguage(page, LANGUAGE_PLUS_RTL, 2, "en");
  await page.mouse.click(DONE.x, DONE.y);
  await h.waitForProbe(page, "language", (code) => code === "en");
  const english = await page.evaluate(() => ({
    lang: document.documentElement.lang,
    fullscreen: document.getElementById("fullscreen").title,
    direction: getComputedStyle(document.getElementById("gate-title")).direction,
    font: getComputedStyle(document.documentElement).getPropertyValue("--lang-font"),
  }));
  assert.deepEqual(english, { lang: "en", fullscreen: "Full screen", direction: "ltr", font: "" });
  assert.equal(fetched.length, 2, "English needs no package");
  await context.close();
});

test("a package that cannot be fetched keeps the language and says so in one log line", async () => {
  const { context, page, log } = await openSettings({ route: "**/lang/lang-es.data" });
  await stepLanguage(page, LANGUAGE_PLUS, 1, "es");
  await page.mouse.click(DONE.x, DONE.y);
  const said = (line) => /^language: "es" could not be fetched/.test(line);
  await r.screenIs(page, (s) => s.screen === "MainMenu");
  await h.waitForProbe(page, "screen", () => log.some(said));
  assert.equal(await h.probe(page, "language"), "en");
  assert.equal(log.filter(said).length, 1, log.join("\n"));
  assert.equal(await page.evaluate(() => localStorage.getItem("quennet-language")), "en",
               "the next visit stays in the language that plays");
  assert.equal(await page.evaluate(() => document.documentElement.lang), "en");
  await context.close();
});

test("the other-tab screen is in the page's language before any game file is there", async () => {
  const context = await h.newContext(stage.browser, { locale: "es-ES" });
  const first = await context.newPage();
  await h.openGame(first, stage.server.url());
  const second = await context.newPage();
  await second.goto(stage.server.url());
  await second.waitForSelector("#elsewhere", { state: "visible" });
  const words = wordsOf("es");
  await second.waitForFunction((w) => document.getElementById("elsewhere-text").textContent === w,
                               words["The game is open in another tab."]);
  assert.equal(await second.textContent("#elsewhere-play"), words["Play here"]);
  assert.equal(await second.evaluate(() => document.documentElement.lang), "es");
  await context.close();
});

test("the storage notice and the share offer are in the page's language", async () => {
  const context = await h.newContext(stage.browser, { locale: "pl-PL" });
  const page = await context.newPage();
  await page.addInitScript(() => {
    delete window.indexedDB;
    delete Navigator.prototype.share;
  });
  await h.openGame(page, stage.server.url());
  const words = wordsOf("pl");
  await page.waitForSelector("#notice", { state: "visible" });
  assert.equal(await page.textContent("#notice"),
               words["Progress cannot be saved in this browser (a private window?). Stars last while this page is open."]);
  const share = h.pagePoint(615, 710);
  await page.mouse.click(share.x, share.y);
  await page.waitForSelector("#gate", { state: "visible" });
  await answerGate(page);
  await page.waitForSelector("#gate-offer", { state: "visible" });
  assert.equal(await page.textContent("#gate-offer-text"), words["Share the game's address:"]);
  assert.equal(await page.textContent("#gate-copy"), words["Copy the address"]);
  assert.equal(await page.textContent("#gate-mail"), words["Send by e-mail"]);
  const mail = decodeURIComponent(await page.getAttribute("#gate-mail", "href"));
  assert.ok(mail.includes(words["A seek-and-find picture game for young children."]), mail);
  await context.close();
});
