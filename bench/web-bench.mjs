// The browser build's figures in headless chromium on software WebGL: the time from opening the
// page to its first menu frame, and the frame time of a level (BENCH_LEVEL, default level3)
// played by the autopilot in real time for BENCH_SECONDS (default 20).
// Run through tests/web/run.sh BUILD bench/web-bench.mjs, which serves the build.
import { createRequire } from 'node:module';
import { join } from 'node:path';

const require = createRequire(join(process.env.NODE_PATH, 'x.js'));
const puppeteer = require('puppeteer-core');
const base = process.env.ORVBALL_WEB_URL;
const level = process.env.BENCH_LEVEL || 'level3';
const seconds = Number(process.env.BENCH_SECONDS || 20);

const browser = await puppeteer.launch({
  executablePath: '/usr/bin/chromium', headless: true,
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox', '--window-size=1280,720'],
});
const status = (page) => page.evaluate(() => (window.orvballStatus ? window.orvballStatus() : { state: 'loading' }));
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function firstFrameMs() {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 720 });
  const started = Date.now();
  await page.goto(base + 'index.html?save=bench-load');
  while (((await status(page)).frames || 0) < 1) await sleep(5);
  const ms = Date.now() - started;
  await page.close();
  return ms;
}

const loads = [];
for (let i = 0; i < 3; ++i) loads.push(await firstFrameMs());

const page = await browser.newPage();
await page.setViewport({ width: 1280, height: 720 });
await page.goto(base + `index.html?scene=${level}&autopilot=1&save=bench-${level}`);
while ((await status(page)).state !== 'Playing') await sleep(50);
const first = await status(page);
const started = Date.now();
await sleep(seconds * 1000);
const last = await status(page);
const wall = (Date.now() - started) / 1000;
const frames = last.frames - first.frames;
console.log(`web-bench: first_menu_frame_ms=${loads.join(',')} ${level}_frames=${frames} wall_s=${wall.toFixed(1)} ` +
            `frame_ms=${(1000 * wall / frames).toFixed(1)} fps=${(frames / wall).toFixed(1)}`);
await browser.close();
