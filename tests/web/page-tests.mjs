// The browser build played in headless chromium, as a player on a phone would: taps, device
// motion, a hidden page, a reload. The page reports the game's state (window.orvballStatus, see
// engine/web/WebGame.h); every check reads the real game in the real page.
// Run by tests/web/run.sh, which serves the build and sets ORVBALL_WEB_URL.
import { createRequire } from 'node:module';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

const require = createRequire(join(process.env.NODE_PATH, 'x.js'));
const puppeteer = require('puppeteer-core');

const base = process.env.ORVBALL_WEB_URL;
const shots = process.env.ORVBALL_WEB_OUT;
mkdirSync(shots, { recursive: true });

// Software WebGL: the machines that run this have no GPU.
const browser = await puppeteer.launch({
  executablePath: '/usr/bin/chromium',
  headless: true,
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox', '--window-size=1280,720',
         '--autoplay-policy=no-user-gesture-required'],
});

// A screenshot of the page as base64 PNG, also kept in the shots folder under `name` when given.
async function shot(page, name) {
  const png = await page.screenshot({ encoding: 'base64' });
  if (name) writeFileSync(join(shots, name), Buffer.from(png, 'base64'));
  return png;
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function open(page, query) {
  await page.goto(base + 'index.html' + query);
}

async function status(page) {
  return page.evaluate(() => (window.orvballStatus ? window.orvballStatus() : { state: 'loading' }));
}

// Waits until `test(status)` holds; fails with the last status after `seconds`.
async function until(page, what, test, seconds = 60) {
  const end = Date.now() + seconds * 1000;
  let last;
  while (Date.now() < end) {
    last = await status(page);
    if (last.state === 'error') throw new Error(`${what}: the page failed: ${last.error}`);
    if (await test(last)) return last;
    await sleep(250);
  }
  throw new Error(`${what}: not within ${seconds} s; last status ${JSON.stringify(last).slice(0, 400)}`);
}

const call = (page, fn, ...args) =>
  page.evaluate((fn, args) => {
    const types = args.map((a) => (typeof a === 'number' ? 'number' : 'string'));
    const ret = fn === 'orvball_position' ? 'string' : 'number';
    return Module.ccall(fn, ret, ['number', ...types], [Module.orvballGame, ...args]);
  }, fn, args);
const storedInt = (page, key) => call(page, 'orvball_stored_int', key, -1);
const position = async (page, name) => JSON.parse(await call(page, 'orvball_position', name));
const widget = (s, name) => (s.widgets || []).find((w) => w.name === name);

// A real tap (touch start and end) in the middle of the shown widget `name`.
async function tap(page, name) {
  const s = await status(page);
  const w = widget(s, name);
  if (!w) throw new Error(`no widget "${name}" on show; shown: ${(s.widgets || []).map((x) => x.name).join(', ')}`);
  const box = await page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return { x: r.x, y: r.y, sx: r.width / 1280, sy: r.height / 720 };
  });
  await page.touchscreen.tap(box.x + (w.x + w.w / 2) * box.sx, box.y + (w.y + w.h / 2) * box.sy);
}

// Picture statistics, decoded by the browser itself: distinct colours and the spread of brightness.
async function pictureStats(page, png, other) {
  return page.evaluate(async (a, b) => {
    const pixels = async (data) => {
      const img = new Image();
      img.src = 'data:image/png;base64,' + data;
      await img.decode();
      const c = new OffscreenCanvas(img.width, img.height);
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      return g.getImageData(0, 0, img.width, img.height).data;
    };
    const p = await pixels(a);
    const colours = new Set();
    let sum = 0, sq = 0;
    const n = p.length / 4;
    for (let i = 0; i < p.length; i += 4) {
      colours.add((p[i] >> 3) << 10 | (p[i + 1] >> 3) << 5 | (p[i + 2] >> 3));
      const y = 0.299 * p[i] + 0.587 * p[i + 1] + 0.114 * p[i + 2];
      sum += y; sq += y * y;
    }
    const out = { colours: colours.size, spread: Math.sqrt(sq / n - (sum / n) ** 2) };
    if (b) {
      const q = await pixels(b);
      let differ = 0;
      for (let i = 0; i < p.length; i += 4) {
        if (Math.abs(p[i] - q[i]) + Math.abs(p[i + 1] - q[i + 1]) + Math.abs(p[i + 2] - q[i + 2]) > 30) ++differ;
      }
      out.differ = differ / n;
    }
    return out;
  }, png, other);
}

async function newPage(context) {
  const page = await (context || browser).newPage();
  await page.setViewport({ width: 1280, height: 720, hasTouch: true });
  // The game's own log goes to the console too; only its errors are shown.
  page.on('console', (m) => { if (m.type() === 'error' && !m.text().startsWith('info:')) console.log(`    [page] ${m.text()}`); });
  page.on('pageerror', (e) => console.log(`    [page error] ${e.message}`));
  return page;
}

const tests = [];
const test = (name, body) => tests.push({ name, body });
const expect = (ok, what) => { if (!ok) throw new Error(what); };

test('the menu draws, and differs from a level', async () => {
  const page = await newPage();
  await open(page, '?save=draw');
  await until(page, 'menu playing', (s) => s.scene === 'level0' && s.state === 'Playing' && s.frames > 20);
  const menu = await shot(page, 'menu.png');
  await open(page, '?scene=level1e&save=draw');
  await until(page, 'level playing', (s) => s.scene === 'level1e' && s.state === 'Playing' && s.frames > 20);
  const level = await shot(page, 'level1e.png');
  const stats = await pictureStats(page, menu, level);
  const levelStats = await pictureStats(page, level);
  expect(stats.colours > 100 && stats.spread > 10, `the menu looks blank: ${JSON.stringify(stats)}`);
  expect(levelStats.colours > 100 && levelStats.spread > 10, `the level looks blank: ${JSON.stringify(levelStats)}`);
  expect(stats.differ > 0.2, `the menu and the level look alike: ${(stats.differ * 100).toFixed(1)}% of pixels differ`);
  await page.close();
});

test('a tap on Play shows the level menu', async () => {
  const page = await newPage();
  await open(page, '?save=tap');
  const s = await until(page, 'menu playing', (s) => s.state === 'Playing' && widget(s, 'No'));
  expect(!widget(s, 'Level1'), 'the level list is on show before Play was tapped');
  await tap(page, 'No');  // the consent question of a first start covers the menu
  await until(page, 'consent answered', (s) => !widget(s, 'No'), 10);
  await sleep(500);
  const menu = await shot(page);
  await tap(page, 'Play');
  await until(page, 'level menu shown', (s) => widget(s, 'Level1'), 10);
  await sleep(500);
  const levels = await shot(page, 'level-menu.png');
  const stats = await pictureStats(page, levels, menu);
  expect(stats.differ > 0.2, `the level menu looks like the main menu: ${(stats.differ * 100).toFixed(1)}% differ`);
  await page.close();
});

test('device motion tips the ball under control type 4', async () => {
  const page = await newPage();
  await open(page, '?save=tilt');
  await until(page, 'menu playing', (s) => s.state === 'Playing' && widget(s, 'No'));
  await tap(page, 'No');
  await until(page, 'consent answered', (s) => widget(s, 'SettingsButton'), 10);
  await tap(page, 'SettingsButton');
  await until(page, 'settings shown', (s) => widget(s, '4'), 10);
  await tap(page, '4');
  await until(page, 'control type 4 stored', async () => (await storedInt(page, 'controlType')) === 4, 10);
  await until(page, 'saved to IndexedDB', (s) => s.durableSaves === s.saves, 10);
  await open(page, '?scene=level1e&save=tilt');
  await until(page, 'level playing', (s) => s.scene === 'level1e' && s.state === 'Playing');
  expect((await storedInt(page, 'controlType')) === 4, 'control type 4 did not survive the reload');
  // The phone tipped to the right, with the forward tilt at the game's rest: the W3C reading of a
  // device held so is the force that holds it up (x -4.9, y +3.9, z +7.9 m/s2).
  const motion = (x) => page.evaluate((x) => {
    clearInterval(window.motionTimer);
    window.motionTimer = setInterval(() => window.dispatchEvent(new DeviceMotionEvent('devicemotion', {
      accelerationIncludingGravity: { x, y: 0.4 * 9.80665, z: 7.9 }, interval: 16 })), 16);
  }, x);
  const x = async () => (await position(page, 'aPlayer'))[0];
  const x0 = await x();
  await motion(-4.9);
  const s = await until(page, 'tilt read', (s) => s.tilt[0] > 0.45, 10);
  expect(Math.abs(s.tilt[1] + 0.4) < 0.01, `forward tilt ${s.tilt[1]} instead of the rest -0.4`);
  await until(page, 'the ball rolling right', async () => (await x()) > x0 + 1, 20);
  // Tipped the other way, the ball slows, turns and rolls back past where it turned.
  await motion(4.9);
  let turned = await x();
  await until(page, 'the ball rolling back left', async () => {
    const now = await x();
    turned = Math.max(turned, now);
    return now < turned - 1;
  }, 30);
  await page.close();
});

test('the autopilot finishes level1e, the best time survives a reload, and its replay plays on the page', async () => {
  const page = await newPage();
  // Four minutes of play: 60 frames of 1/60 s per animation frame, as software WebGL draws slowly.
  await open(page, '?scene=level1e&autopilot=1&save=finish&speed=60');
  await until(page, 'level finished', (s) => s.state === 'leveldone', 300);
  const best = await storedInt(page, 'level1etime');
  expect(best > 0, `no best time stored after the finish (${best})`);
  await until(page, 'saved to IndexedDB', (s) => s.durableSaves === s.saves, 10);
  await shot(page, 'finished.png');
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await open(page, '?save=finish&speed=60');
  let s = await until(page, 'menu after reload', (s) => s.scene === 'level0' && s.state === 'Playing' && s.widgets.length);
  const after = await storedInt(page, 'level1etime');
  expect(after === best, `best time ${best} before the reload, ${after} after`);
  // The Replays panel's row plays the run in the page, then the menu it was chosen in is back.
  if (widget(s, 'No')) {
    await tap(page, 'No');
    s = await until(page, 'consent answered', (s) => !widget(s, 'No'), 10);
  }
  await tap(page, 'ReplaysButton');
  await until(page, 'replays listed', (s) => widget(s, 'Row0'), 10);
  await tap(page, 'Row0');
  await until(page, 'the replay playing', (s) => s.watching && s.scene === 'level1e', 20);
  await until(page, 'the menu after the replay', (s) => !s.watching && s.scene === 'level0' && s.state === 'Playing', 120);
  expect(await storedInt(page, 'level1etime') === best, 'watching the replay changed the best time');
  // The game's sound device is closed and opened again with each session on the page.
  expect(errors.length === 0, `the page failed while the replay played: ${errors.slice(0, 3).join('; ')}`);
  await page.close();
});

test('the browser keeps its own keys, the game its own', async () => {
  const page = await newPage();
  await open(page, '?scene=level1e&save=keys');
  await until(page, 'level playing', (s) => s.scene === 'level1e' && s.state === 'Playing' && s.frames > 5);
  // Whether the game (SDL) took the key: it prevents the browser's default for every key it is given.
  const taken = await page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    const cases = [['keydown', 'F5', {}], ['keydown', 'KeyR', { ctrlKey: true }], ['keydown', 'KeyL', { ctrlKey: true }],
                   ['keydown', 'ArrowLeft', { altKey: true }], ['keydown', 'F12', {}],
                   ['keydown', 'ArrowUp', {}], ['keydown', 'F3', {}], ['keydown', 'F11', {}],
                   ['keyup', 'ArrowUp', { ctrlKey: true }]];
    return cases.map(([type, code, mods]) => {
      const key = code.startsWith('Key') ? code.slice(3).toLowerCase() : code;
      const event = new KeyboardEvent(type, { key, code, bubbles: true, cancelable: true, ...mods });
      return [`${type} ${mods.ctrlKey ? 'Ctrl+' : mods.altKey ? 'Alt+' : ''}${code}`,
              !canvas.dispatchEvent(event)];
    });
  });
  const want = { 'keydown F5': false, 'keydown Ctrl+KeyR': false, 'keydown Ctrl+KeyL': false, 'keydown Alt+ArrowLeft': false,
                 'keydown F12': false, 'keydown ArrowUp': true, 'keydown F3': true, 'keydown F11': true,
                 'keyup Ctrl+ArrowUp': true };
  const wrong = taken.filter(([name, t]) => want[name] !== t).map(([name, t]) => `${name} ${t ? 'taken' : 'not taken'}`);
  expect(wrong.length === 0, `keys on the wrong side: ${wrong.join(', ')}`);
  await page.close();
});

test('a page hidden mid-level keeps the run, and continues it when shown again', async () => {
  const page = await newPage();
  await open(page, '?scene=level1e&autopilot=1&save=hide');
  await until(page, 'level playing', (s) => s.scene === 'level1e' && s.state === 'Playing');
  await sleep(4000);
  const before = await position(page, 'aPlayer');
  const saves = (await status(page)).saves;
  // Another tab in front hides this one, as switching apps on a phone does.
  const other = await newPage();
  await other.goto('about:blank');
  await other.bringToFront();
  await until(page, 'hidden page saved', (s) => s.saves > saves && s.durableSaves === s.saves, 10);
  expect(await page.evaluate(() => document.visibilityState) === 'hidden', 'the page was not hidden');
  expect((await storedInt(page, 'resume')) === 1, 'the run was not saved when the page was hidden');
  await page.bringToFront();
  const frames = (await status(page)).frames;
  const s = await until(page, 'playing again', (s) => s.frames > frames + 20, 20);
  expect(s.scene === 'level1e' && s.state === 'Playing', `after showing: ${s.scene} ${s.state}`);
  const after = await position(page, 'aPlayer');
  const moved = Math.hypot(after[0] - before[0], after[2] - before[2]);
  expect(moved > 0.5, `the ball did not roll on after the page was shown again (${moved.toFixed(2)})`);
  // A phone browser may drop a hidden page: the saved run is there after a reload, and Continue plays it.
  await open(page, '?save=hide');
  await until(page, 'menu after reload', (s) => s.scene === 'level0' && s.state === 'Playing' && widget(s, 'Continue'));
  expect((await storedInt(page, 'resume')) === 1, 'the saved run did not survive the reload');
  await other.close();
  await page.close();
});

test('a second tab on the same save waits instead of writing', async () => {
  const first = await newPage();
  await open(first, '?save=twotabs');
  await until(first, 'first tab playing', (s) => s.scene === 'level0');
  const second = await newPage();
  await open(second, '?save=twotabs');
  await sleep(1500);
  const s = await status(second);
  expect(s.state === 'blocked', `the second tab on the same save is ${s.state}`);
  const text = await second.evaluate(() => document.getElementById('message').textContent);
  expect(/another tab/.test(text), `the second tab says "${text}"`);
  const third = await newPage();
  await open(third, '?save=othersave');
  await until(third, 'a tab on another save plays', (s) => s.scene === 'level0');
  await Promise.all([first.close(), second.close(), third.close()]);
});

// The position exchange goes through the browser's fetch. A server of our own stands in for the
// position server (the page's requests for it are sent there): its numbers move the follower,
// and once it answers x with a body that never ends, the page cuts each such reply off at the
// longest body the game keeps, at once, rather than gathering it until the request's time is up.
test('the position exchange reads its server, and cuts off a reply without end', async () => {
  const http = await import('node:http');
  let endless = false;
  let cut = 0;
  const server = http.createServer((req, res) => {
    res.setHeader('Access-Control-Allow-Origin', '*');
    res.setHeader('Content-Type', 'text/plain');
    const path = req.url.split('?')[0];
    if (!endless || !path.endsWith('/readx.php')) {
      res.end(path.endsWith('/readx.php') ? '1.5' : path.endsWith('/ready.php') ? '2.5' : path.endsWith('/ajax.php') ? '0' : 'OK');
      return;
    }
    const digits = Buffer.alloc(64 * 1024, '1');
    let streaming = true;
    res.on('close', () => { streaming = false; ++cut; });
    const more = () => { while (streaming && res.write(digits)) {} };
    res.on('drain', more);
    more();
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const ours = `http://127.0.0.1:${server.address().port}`;
  const page = await newPage();
  try {
    await page.setRequestInterception(true);
    page.on('request', (r) => {
      const url = new URL(r.url());
      if (url.pathname.endsWith('.php')) r.continue({ url: ours + url.pathname + url.search });
      else r.continue();
    });
    await open(page, '?scene=posdemo&save=posdemo');
    await until(page, 'the follower at the server\'s position', async (s) => {
      const p = s.scene === 'posdemo' ? await position(page, 'Follower') : null;
      return p && p[0] === 1.5 && p[1] === 2.5 && p[2] === 0;
    }, 60);
    endless = true;
    const frames = (await status(page)).frames;
    await sleep(4000);
    const s = await status(page);
    // Without the cut every endless reply would run for the whole 6 s a request may take.
    expect(cut >= 10, `only ${cut} endless replies were cut off in 4 s`);
    expect(s.frames > frames + 60, `the page played ${s.frames - frames} frames in 4 s`);
    const p = await position(page, 'Follower');
    expect(p[0] === 1.5 && p[1] === 2.5, `an endless reply moved the follower to ${JSON.stringify(p)}`);
  } finally {
    await page.close();
    server.closeAllConnections();
    server.close();
  }
});

let passed = 0, failed = 0;
// ORVBALL_WEB_ONLY=text runs the tests whose name holds that text.
const only = process.env.ORVBALL_WEB_ONLY || '';
for (const { name, body } of tests.filter((t) => t.name.includes(only))) {
  const started = Date.now();
  try {
    await body();
    ++passed;
    console.log(`ok    ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
  } catch (e) {
    ++failed;
    console.log(`FAIL  ${name} (${((Date.now() - started) / 1000).toFixed(1)} s): ${e.message}`);
  }
}
await browser.close();
console.log(`web: ${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
