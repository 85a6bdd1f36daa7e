// Figures of the browser build, for docs/performance.md: the site's transfer size per file
// (as stored and gzip-compressed as a web server would send it), the time from navigation to
// the first title frame in headless chromium (page served locally), and the mean cost of one
// director frame on the title and on the results with balloons, beside the desktop program's
// title frames in the same run. Usage: node scripts/web/figures.js [SITE] [DESKTOP]
"use strict";
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const zlib = require("node:zlib");
const { execFileSync } = require("node:child_process");

const root = path.resolve(__dirname, "../..");
process.env.QUENNET_WEB_SITE = path.resolve(process.argv[2] || path.join(root, "build-web/site"));
const desktop = path.resolve(process.argv[3] || path.join(root, "build/quennet"));
module.paths.push(path.join(root, "tests/web/node_modules"));
const h = require(path.join(root, "tests/web/support/harness.js"));
const r = require(path.join(root, "tests/web/support/round.js"));

const kb = (n) => (n / 1024).toFixed(0);
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

function sizes() {
  const site = process.env.QUENNET_WEB_SITE;
  const rows = fs.readdirSync(site).sort().map((f) => {
    const body = fs.readFileSync(path.join(site, f));
    return { file: f, raw: body.length, gzip: zlib.gzipSync(body, { level: 6 }).length };
  });
  const total = rows.reduce((t, x) => ({ raw: t.raw + x.raw, gzip: t.gzip + x.gzip }), { raw: 0, gzip: 0 });
  console.log("| file | KiB | KiB gzip |\n|---|---:|---:|");
  for (const x of rows) console.log(`| ${x.file} | ${kb(x.raw)} | ${kb(x.gzip)} |`);
  console.log(`| **total** | **${kb(total.raw)}** | **${kb(total.gzip)}** |\n`);
}

async function firstFrame(browser, server, runs) {
  const times = [];
  for (let i = 0; i < runs; ++i) {
    const context = await h.newContext(browser);
    const page = await context.newPage();
    await h.openGame(page, server.url());
    times.push(await page.evaluate(() => window.quennetFirstFrameAt));
    await context.close();
  }
  return times;
}

async function frameCost(page, seconds) {
  await page.evaluate(() => window.Module._quennet_frame_cost(1));
  await page.waitForTimeout(seconds * 1000);
  return page.evaluate(() => window.Module._quennet_frame_cost(1));
}

// The desktop program's title frames: headless, drawing every frame (software renderer).
function desktopTitleFrame() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "quennet-figures-"));
  const run = (frames) => {
    const started = process.hrtime.bigint();
    execFileSync(desktop, ["--headless", "--frames", String(frames), "--screenshot",
                           path.join(dir, "x.png"), "--data-dir", path.join(dir, "d" + frames)],
                 { env: { ...process.env, SDL_AUDIODRIVER: "dummy", SDL_VIDEODRIVER: "dummy" } });
    return Number(process.hrtime.bigint() - started) / 1e6;
  };
  const few = median([run(60), run(60), run(60)]);
  const many = median([run(660), run(660), run(660)]);
  fs.rmSync(dir, { recursive: true, force: true });
  return (many - few) / 600;
}

(async () => {
  sizes();
  const browser = await h.launchBrowser();
  const server = await h.startSite();
  const first = await firstFrame(browser, server, 5);
  console.log(`navigation -> first title frame, fresh profile, 5 runs: median ${median(first).toFixed(0)} ms ` +
              `(${first.map((t) => t.toFixed(0)).join(", ")})`);

  const context = await h.newContext(browser);
  const page = await context.newPage();
  await h.openGame(page, server.url());
  await page.waitForTimeout(2000);
  const title = await frameCost(page, 3);
  let results = 0;
  await r.playRound(page, { onResults: async () => { results = await frameCost(page, 3); } });
  await context.close();
  await browser.close();
  await server.stop();
  const desktopTitle = desktopTitleFrame();
  console.log(`browser frame, title (still: nothing to draw): ${title.toFixed(3)} ms`);
  console.log(`browser frame, results with balloons: ${results.toFixed(3)} ms`);
  console.log(`desktop frame, title, drawn every frame (headless software renderer): ${desktopTitle.toFixed(3)} ms`);
})().catch((e) => { console.error(e); process.exit(1); });
