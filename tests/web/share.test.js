// SPDX-License-Identifier: GPL-3.0-or-later
// Sharing waits for a grown-up: the title's share buttons open a gate drawn by the page that
// asks a sum in words; only its right answer, typed on the keypad, shares (through the Web
// Share API). A wrong one asks again; without Web Share the answered gate offers the address
// and an e-mail instead. No interstitial exists in the browser.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const h = require("./support/harness.js");
const r = require("./support/round.js");
const fs = require("node:fs");
const path = require("node:path");

const stage = h.useBrowserAndSite();

const SHARE_BUTTONS = { sharefacebook: h.pagePoint(615, 710), Sharetwitter: h.pagePoint(715, 710) };

async function openWithShare(hasShare) {
  const context = await h.newContext(stage.browser);
  const page = await context.newPage();
  await page.addInitScript((hasShare) => {
    window.shares = [];
    if (hasShare) navigator.share = (data) => { window.shares.push(data); return Promise.resolve(); };
    else delete Navigator.prototype.share;
  }, hasShare);
  await h.openGame(page, stage.server.url());
  await r.screenIs(page, (s) => s.screen === "MainMenu");
  return { context, page };
}

const WORDS = ["", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"];

// The sum the gate asks, worked out from its words.
async function askedAnswer(page) {
  const asked = await page.evaluate(() => document.getElementById("gate").dataset.asked);
  const [left, right] = asked.split(" times ").map((w) => WORDS.indexOf(w));
  assert.ok(left >= 3 && right >= 3, "not a sum in words: " + asked);
  return { asked, answer: left * right };
}

async function pressKey(page, key) {
  await page.click(`#gate [data-key="${key}"]`);
}

test("a wrong answer on the gate does not share and asks again; the right one shares", async () => {
  const { context, page } = await openWithShare(true);
  for (const [method, at] of Object.entries(SHARE_BUTTONS)) {
    await page.mouse.click(at.x, at.y);
    await page.waitForSelector("#gate", { state: "visible" });
    const question = await page.textContent("#gate-question");
    assert.match(question, /^What is [a-z]+ times [a-z]+\?$/, "a sum written in words");
    // A child's taps: "11" is never a product of the table.
    const first = await askedAnswer(page);
    await pressKey(page, "1");
    await pressKey(page, "1");
    assert.equal(await page.evaluate(() => window.shares.length), 0, "shared on a wrong answer");
    assert.equal(await page.isVisible("#gate"), true);
    const second = await askedAnswer(page);
    assert.notEqual(second.asked, first.asked, "no new question after a wrong answer");
    // Clear takes a digit back.
    await pressKey(page, String(Math.floor(second.answer / 10)));
    await pressKey(page, "clear");
    assert.equal(await page.textContent("#gate-digit-1"), "");
    // The right answer.
    await pressKey(page, String(Math.floor(second.answer / 10)));
    await pressKey(page, String(second.answer % 10));
    assert.equal(await page.evaluate(() => window.shares.length), 1, method + " did not share");
    assert.equal(await page.evaluate(() => window.quennetSharedLast), method);
    assert.equal(await page.isVisible("#gate"), false);
    const [data] = await page.evaluate(() => window.shares.splice(0));
    assert.equal(new URL(data.url).origin, new URL(stage.server.url()).origin);
  }
  // A tap beside the panel, and Escape, close it with nothing shared.
  for (const close of [() => page.mouse.click(5, 5), () => page.keyboard.press("Escape")]) {
    await page.mouse.click(SHARE_BUTTONS.sharefacebook.x, SHARE_BUTTONS.sharefacebook.y);
    await page.waitForSelector("#gate", { state: "visible" });
    await close();
    await page.waitForSelector("#gate", { state: "hidden" });
  }
  assert.equal(await page.evaluate(() => window.shares.length), 0);
  await context.close();
});

test("without Web Share the gate, once answered, offers the address to copy and an e-mail", async () => {
  const { context, page } = await openWithShare(false);
  await page.mouse.click(SHARE_BUTTONS.sharefacebook.x, SHARE_BUTTONS.sharefacebook.y);
  await page.waitForSelector("#gate", { state: "visible" });
  assert.equal(await page.isVisible("#gate-offer"), false, "offered before the answer");
  const { answer } = await askedAnswer(page);
  await pressKey(page, String(Math.floor(answer / 10)));
  await pressKey(page, String(answer % 10));
  await page.waitForSelector("#gate-offer", { state: "visible" });
  const address = await page.inputValue("#gate-address");
  assert.equal(address, stage.server.url());
  const mail = await page.getAttribute("#gate-mail", "href");
  assert.match(mail, /^mailto:\?subject=quennet&body=/);
  assert.ok(decodeURIComponent(mail).includes(address), "the e-mail lacks the address: " + mail);
  await page.click("#gate-close");
  assert.equal(await page.isVisible("#gate"), false);
  await r.tap(page, "mouse", [r.PLAY_BUTTON.x, r.PLAY_BUTTON.y]);
  await r.screenIs(page, (s) => s.screen === "LevelSelect");
  await context.close();
});

// The gate's words as a texts file gives them (the English word where it has none).
function gateWords(code) {
  const file = path.join(__dirname, "..", "..", "assets", "lang", code, "texts.txt");
  const words = {};
  let section = "";
  for (const raw of fs.readFileSync(file, "utf8").split("\n")) {
    const line = raw.trim();
    if (!line || line.startsWith("#")) continue;
    const head = /^\[(\w+)\]$/.exec(line);
    if (head) { section = head[1]; continue; }
    const at = line.indexOf(" =");
    if (section === "words" && at > 0) words[line.slice(0, at).trim()] = line.slice(at + 2).trim();
    if (section === "language" && line.startsWith("direction =")) words[" direction"] = line.slice(11).trim();
  }
  return (english) => (english in words ? words[english] : english);
}

test("the gate asks in the game's language, in its font and direction, inside the page", async () => {
  for (const code of ["de", "ar", "hi", "zh-Hans"]) {
    const word = gateWords(code);
    const context = await h.newContext(stage.browser);
    const page = await context.newPage();
    await h.openGame(page, stage.server.url() + "?lang=" + code);
    await r.screenIs(page, (s) => s.screen === "MainMenu");
    await page.mouse.click(SHARE_BUTTONS.sharefacebook.x, SHARE_BUTTONS.sharefacebook.y);
    await page.waitForSelector("#gate", { state: "visible" });
    for (let i = 0; i < 2; i++) {
      // The log's English words stay in dataset.asked; the page shows the language's.
      const { asked } = await askedAnswer(page);
      const [left, right] = asked.split(" times ");
      const expected = word("What is {1} times {2}?").replace("{1}", word(left)).replace("{2}", word(right));
      assert.equal(await page.textContent("#gate-question"), expected, code);
      if (i === 0) {
        await pressKey(page, "1");
        await pressKey(page, "1");  // never a product: the next question, and the wrong note
        assert.equal(await page.textContent("#gate-note"), word("Not that one. Here is a new question."), code);
      }
    }
    await page.evaluate(() => document.fonts.ready.then(() => 0));
    const shown = await page.evaluate(() => {
      const gate = document.getElementById("gate");
      const panel = gate.querySelector(".panel").getBoundingClientRect();
      const texts = ["#gate-title", ".lead", "#gate-question", "#gate-note", '[data-key="clear"]', '[data-key="close"]'];
      return {
        texts: texts.map((s) => gate.querySelector(s).textContent),
        direction: getComputedStyle(document.getElementById("gate-question")).direction,
        font: getComputedStyle(gate.querySelector(".panel")).fontFamily,
        faces: Array.from(document.fonts).filter((f) => f.family === "quennet-lang").map((f) => f.status),
        inside: panel.left >= 0 && panel.top >= 0 && panel.right <= innerWidth && panel.bottom <= innerHeight,
        overflowing: texts.filter((s) => { const e = gate.querySelector(s); return e.scrollWidth > e.clientWidth + 1; }),
      };
    });
    assert.deepEqual(shown.texts.slice(0, 2), [word("Ask a grown-up"), word("To go on, type the answer:")], code);
    assert.deepEqual(shown.texts.slice(4), [word("Clear"), word("Close")], code);
    assert.notEqual(word("Clear"), "Clear", code + ": the file has no word for Clear");
    assert.equal(shown.direction, word(" direction") === "rtl" ? "rtl" : "ltr", code);
    // The language's own cut font (the one the game draws with), where it has one.
    if (code !== "de") {
      assert.match(shown.font, /quennet-lang/, code);
      assert.deepEqual(shown.faces, ["loaded"], code);
    }
    assert.equal(shown.inside, true, code + ": the panel leaves the page");
    assert.deepEqual(shown.overflowing, [], code);
    await context.close();
  }
});
