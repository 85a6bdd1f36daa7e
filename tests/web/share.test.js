// Sharing waits for a grown-up: the title's share buttons open a gate drawn by the page, and
// only holding its button for three seconds shares (through the Web Share API). A tap does
// not. Without Web Share the held gate offers the address and an e-mail instead. No
// interstitial exists in the browser.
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

test("a tap on the gate does not share; holding it for three seconds does", async () => {
  const { context, page } = await openWithShare(true);
  for (const [method, at] of Object.entries(SHARE_BUTTONS)) {
    await page.mouse.click(at.x, at.y);
    await page.waitForSelector("#gate", { state: "visible" });
    const hold = await page.locator("#gate-hold").boundingBox();
    const cx = hold.x + hold.width / 2;
    const cy = hold.y + hold.height / 2;
    // A tap, then a hold let go too early.
    await page.mouse.click(cx, cy);
    await page.mouse.move(cx, cy);
    await page.mouse.down();
    await page.waitForTimeout(1500);
    await page.mouse.up();
    await page.waitForTimeout(2000);
    assert.equal(await page.evaluate(() => window.shares.length), 0, "shared without a hold");
    assert.equal(await page.isVisible("#gate"), true);
    // The real hold.
    await page.mouse.down();
    await page.waitForTimeout(3300);
    await page.mouse.up();
    assert.equal(await page.evaluate(() => window.shares.length), 1, method + " did not share");
    assert.equal(await page.evaluate(() => window.quennetSharedLast), method);
    assert.equal(await page.isVisible("#gate"), false);
    const [data] = await page.evaluate(() => window.shares.splice(0));
    assert.equal(new URL(data.url).origin, new URL(stage.server.url()).origin);
  }
  await context.close();
});

test("without Web Share the held gate offers the address to copy and an e-mail", async () => {
  const { context, page } = await openWithShare(false);
  await page.mouse.click(SHARE_BUTTONS.sharefacebook.x, SHARE_BUTTONS.sharefacebook.y);
  await page.waitForSelector("#gate", { state: "visible" });
  await page.click("#gate-hold");  // a tap offers nothing
  await page.waitForTimeout(500);
  assert.equal(await page.isVisible("#gate-offer"), false, "offered without a hold");
  const hold = await page.locator("#gate-hold").boundingBox();
  await page.mouse.move(hold.x + hold.width / 2, hold.y + hold.height / 2);
  await page.mouse.down();
  await page.waitForSelector("#gate-offer", { state: "visible", timeout: 5000 });
  await page.mouse.up();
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
