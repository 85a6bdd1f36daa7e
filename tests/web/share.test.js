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
