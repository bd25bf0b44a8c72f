// Plays the browser build (build/web) in headless Chromium at a phone's size, with touch:
// agrees to the privacy panel, starts a match and throws, reloads and finds the title
// without the panel, then plays a whole self-played match and compares its report with the
// native program's for the same seed. Any console error fails the run.
//   node web/smoke/smoke.mjs [--shots DIR]
import { execFileSync, spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, '../..');
const site = path.join(repo, 'build/web/site');
const native = path.join(repo, 'build/release/crownkeep');
const shotsAt = process.argv.indexOf('--shots');
const shots = shotsAt > 0 ? path.resolve(process.argv[shotsAt + 1]) : null;
if (shots) fs.mkdirSync(shots, { recursive: true });
const seed = 7;
const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

const failures = [];
const fail = (what) => { failures.push(what); console.error('FAIL: ' + what); };
let passes = 0;
const pass = (what) => { passes++; console.log('ok: ' + what); };

// The store's error lines a page prints, kept for the check that expects them; any other error
// line or uncaught error fails the run.
const storeErrorsOf = (page) => {
  const lines = [];
  page.on('console', (m) => {
    if (m.type() !== 'error') return;
    if (m.text().includes('KeyValueStore')) lines.push(m.text());
    else fail('console error: ' + m.text());
  });
  page.on('pageerror', (e) => fail('page error: ' + e.message));
  return lines;
};

// The site folder served as `make web-serve` serves it (web/serve.py), on a port the system picks.
const serve = async (folder) => {
  const child = spawn('python3', [path.join(repo, 'web/serve.py'), '--port', '0', folder],
    { stdio: ['ignore', 'pipe', 'inherit'] });
  const at = await new Promise((resolve, reject) => {
    child.stdout.once('data', (d) => {
      const m = String(d).match(/http:\/\/[^ ]+\//);
      if (m) resolve(m[0]); else reject(new Error('the server said: ' + d));
    });
    child.once('exit', (code) => reject(new Error('the server stopped: ' + code)));
  });
  return { origin: at, close: () => child.kill() };
};
const server = await serve(site);
const origin = server.origin;

const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'crownkeep-chromium-'));
const launchOptions = {
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  // Chromium's sandbox refuses to start as root; CI runs as root.
  args: [...(process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : []),
    '--enable-unsafe-swiftshader', '--autoplay-policy=no-user-gesture-required'],
};
const browser = await puppeteer.launch({ ...launchOptions, userDataDir: profile });
const timeout = (ms, what) => new Promise((_, reject) =>
  setTimeout(() => reject(new Error('timed out: ' + what)), ms));

try {
  const page = await browser.newPage();
  await page.setViewport(phone);
  page.on('console', (m) => {
    if (m.type() === 'error') fail('console error: ' + m.text());
    else if (process.env.VERBOSE) console.log('page: ' + m.text());
  });
  page.on('pageerror', (e) => fail('page error: ' + e.message));
  // Bytes on the wire: the server sends the compressed copies.
  let downloaded = 0;
  page.on('response', async (r) => {
    try { downloaded += Number(r.headers()['content-length'] || 0); } catch { /* ignore */ }
  });

  const started = async () => {
    await page.waitForFunction(() => document.getElementById('loading').hidden, { timeout: 60000 });
  };
  const shot = async (name, on = page) => {
    const png = await on.screenshot({ type: 'png' });
    if (shots) fs.writeFileSync(path.join(shots, name + '.png'), png);
    return png;
  };
  // The colour of one CSS pixel of a screenshot, read by the page itself.
  const pixel = (png, x, y) => page.evaluate(async (b64, x, y, scale) => {
    const bitmap = await createImageBitmap(await (await fetch('data:image/png;base64,' + b64)).blob());
    const c = new OffscreenCanvas(1, 1).getContext('2d');
    c.drawImage(bitmap, -x * scale, -y * scale);
    return Array.from(c.getImageData(0, 0, 1, 1).data.slice(0, 3));
  }, png.toString('base64'), x, y, phone.deviceScaleFactor);
  const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
  // Over the title's ribbon: cream when the privacy panel covers it, red when not.
  const ribbon = { x: 60, y: 342 };
  const panelShown = async (png, at = ribbon) => {
    const [r, g, b] = await pixel(png, at.x, at.y);
    return r > 220 && g > 200 && b > 180;
  };
  const titleShown = async (png) => {
    const [r, g, b] = await pixel(png, ribbon.x, ribbon.y);
    return r > 170 && g < 110 && b < 110;
  };
  // Screenshots until one passes the check (a slow machine draws its first frames late).
  const until = async (name, check, ms, on = page) => {
    const end = Date.now() + ms;
    for (;;) {
      const png = await shot(name, on);
      if (await check(png)) return true;
      if (Date.now() > end) return false;
      await sleep(250);
    }
  };

  // A page in a fresh profile of its own browser, failing on its console errors.
  const freshPage = async (on) => {
    const p = await on.newPage();
    await p.setViewport(phone);
    p.on('console', (m) => { if (m.type() === 'error') fail('console error: ' + m.text()); });
    p.on('pageerror', (e) => fail('page error: ' + e.message));
    return p;
  };
  const loaded = (p) => p.waitForFunction(() => document.getElementById('loading').hidden,
    { timeout: 120000 });

  // The game says where a named button can be tapped (canvas pixels), how often the match has
  // thrown and whether a named panel shows; a button is tapped where the game says it is.
  const gameOn = (p, fn, ...args) => p.evaluate((f, a) => window.Module.ccall(
    f, f === 'crownkeep_tap_point' ? 'string' : 'number', a.map(() => 'string'), a), fn, args);
  const tapButtonOn = async (p, name) => {
    const at = (await gameOn(p, 'crownkeep_tap_point', name)).split(' ').map(Number);
    if (at.length !== 2) return false;
    const box = await p.evaluate(() => {
      const c = document.querySelector('canvas');
      const r = c.getBoundingClientRect();
      return { x: r.left, y: r.top, sx: r.width / c.width, sy: r.height / c.height };
    });
    await p.touchscreen.tap(box.x + at[0] * box.sx, box.y + at[1] * box.sy);
    return true;
  };

  // Without WebGL the game draws in software: the picture must still fill the canvas at a
  // pixel ratio of 3, and Agree must take a tap where it is drawn.
  const checkSoftwareDrawing = async () => {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'crownkeep-nogl-'));
    const noGL = await puppeteer.launch({ ...launchOptions, userDataDir: dir,
      args: [...launchOptions.args, '--disable-webgl'] });
    try {
      const p = await freshPage(noGL);
      await p.goto(origin + 'index.html', { waitUntil: 'load' });
      await loaded(p);
      if (await p.evaluate(() => !!document.createElement('canvas').getContext('webgl'))) {
        fail('--disable-webgl left WebGL on');
        return;
      }
      if (await until('web-nogl-privacy', panelShown, 20000, p)) pass('without WebGL the picture fills the canvas');
      else fail('without WebGL the privacy panel is not where it belongs');
      await sleep(1000);
      if (!(await tapButtonOn(p, 'AgreeButton'))) fail('without WebGL the privacy panel shows no Agree to tap');
      if (await until('web-nogl-title', titleShown, 10000, p)) pass('without WebGL a tap lands where it is drawn');
      else fail('without WebGL the tap on Agree missed it');
    } finally {
      await noGL.close();
      fs.rmSync(dir, { recursive: true, force: true });
    }
  };

  // The profile's values as a new load of the page in the context reads them: the store file
  // it brings from the browser's storage, with its write-ahead log if it has one.
  const storedInContext = async (context, name) => {
    const p = await freshPage(context);
    await p.goto(origin + 'index.html', { waitUntil: 'load' });
    await loaded(p);
    const file = path.join(profile, name + '.db');
    for (const suffix of ['', '-wal']) {
      const bytes = await p.evaluate((f) => {
        const FS = window.Module.FS;
        return FS.analyzePath(f).exists ? btoa(String.fromCharCode(...FS.readFile(f))) : null;
      }, '/libsdl/crownkeep/profile.db' + suffix);
      if (bytes !== null) fs.writeFileSync(file + suffix, Buffer.from(bytes, 'base64'));
    }
    await p.close();
    return JSON.parse(execFileSync('python3', ['-c', 'import json, sqlite3, sys; ' +
      'print(json.dumps(dict(sqlite3.connect(sys.argv[1]).execute("SELECT key, value FROM prefs"))))',
      file], { encoding: 'utf8' }));
  };

  // A value the game cannot use in the browser's storage (a text where a number belongs) is set
  // aside as the native game sets it aside, in the page's turn, and the next load finds it there.
  const checkSetAsideInPage = async () => {
    const context = await browser.createBrowserContext();
    try {
      // The browser's storage as the page keeps it (one entry per path), filled from a page of
      // the site that is not the game.
      const file = path.join(profile, 'set-aside.db');
      execFileSync('python3', ['-c', 'import sqlite3, sys; sqlite3.connect(sys.argv[1]).executescript(' +
        '"CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL) STRICT, WITHOUT ROWID;' +
        ' PRAGMA user_version = 1; INSERT INTO prefs VALUES (\'PrivacyAgreed\', 1), (\'MusicOn\', \'loud\');")',
        file]);
      const seeded = await context.newPage();
      await seeded.goto(origin + 'manifest.webmanifest');
      await seeded.evaluate((b64) => new Promise((resolve, reject) => {
        const open = indexedDB.open('/libsdl', 21);
        open.onupgradeneeded = () => open.result.createObjectStore('FILE_DATA')
          .createIndex('timestamp', 'timestamp', { unique: false });
        open.onsuccess = () => {
          const tx = open.result.transaction(['FILE_DATA'], 'readwrite');
          const files = tx.objectStore('FILE_DATA');
          const now = new Date();
          files.put({ timestamp: now, mode: 16877 }, '/libsdl/crownkeep');
          files.put({ timestamp: now, mode: 33206,
            contents: Uint8Array.from(atob(b64), (c) => c.charCodeAt(0)) }, '/libsdl/crownkeep/profile.db');
          tx.oncomplete = () => { open.result.close(); resolve(); };
          tx.onabort = () => reject(tx.error);
        };
      }), fs.readFileSync(file).toString('base64'));
      await seeded.close();
      const p = await context.newPage();
      await p.setViewport(phone);
      const storeErrors = storeErrorsOf(p);
      await p.goto(origin + 'index.html', { waitUntil: 'load' });
      await loaded(p);
      await p.waitForFunction(() => !window.Module.profileWaiting(), { timeout: 10000, polling: 50 });
      const stored = await storedInContext(context, 'set-aside-after');
      const said = storeErrors.some((t) => t.includes('"MusicOn" holds the text "loud"'));
      if (said && stored['SetAside.MusicOn'] === 'loud' && !('MusicOn' in stored) && stored.PrivacyAgreed === 1)
        pass('a stored value the page cannot use is set aside, said, and kept aside');
      else fail(`a stored value the page cannot use: ${said ? 'said' : 'not said'}, stored ${JSON.stringify(stored)}`);
    } finally {
      await context.close();
    }
  };

  // Two tabs of one browser on one profile, each playing three self-played matches at once and
  // buying upgrades between them: a third load finds every match of both counted, the longer
  // best record of the two, and every coin earned either left or paid for a level stored (a
  // purchase one tab made on its copy that the other had already made is not made, and says so).
  const checkTwoTabs = async () => {
    const context = await browser.createBrowserContext();
    try {
      const t0 = Date.now();
      // Each in a window of its own: a tab behind another draws no frames, and its game waits.
      const cdp = await browser.target().createCDPSession();
      const play = async (seed) => {
        const blank = 'about:blank#tab' + seed;
        await cdp.send('Target.createTarget', { url: blank, newWindow: true,
          browserContextId: context.id });
        const p = await (await context.waitForTarget((t) => t.url() === blank)).page();
        await p.setViewport(phone);
        p.on('console', (m) => { if (m.type() === 'error') fail('console error: ' + m.text()); });
        p.on('pageerror', (e) => fail('page error: ' + e.message));
        const args = ['--headless', '--autoplay', '--matches', '3', '--buy-upgrades', '--seed',
          String(seed), '--profile-dir', '/libsdl/crownkeep', '--report', '/tmp/report.json',
          '--log', '/tmp/game.log'];
        await p.goto(origin + 'index.html?args=' + args.join(','), { waitUntil: 'load' });
        await p.waitForFunction(() => window.crownkeepReport !== undefined &&
          !window.Module.profileWaiting(), { timeout: 300000, polling: 250 });
        return {
          matches: JSON.parse(await p.evaluate(() => window.crownkeepReport) || '{}').matches || [],
          log: await p.evaluate(() => window.Module.FS.readFile('/tmp/game.log', { encoding: 'utf8' })),
        };
      };
      const tabs = await Promise.all([play(1), play(3)]);
      const stored = await storedInContext(context, 'two-tabs');
      const matches = tabs.flatMap((t) => t.matches);
      const best = Math.max(...matches.map((m) => Math.trunc(m.survivalSeconds)));
      // Coins earned, and the levels bought with what they cost, less those not made.
      let earned = 0, paid = 0;
      const levels = {};
      for (const { log } of tabs) {
        for (const [, n] of log.matchAll(/Coins earned: (\d+),/g)) earned += Number(n);
        const refused = [...log.matchAll(/a trade for "BonusLevel(\d+)" made in this tab is not made/g)]
          .map((m) => m[1]);
        for (const [, bonus, , price] of log.matchAll(/Upgrade bought: bonus (\d+) to level (\d+) for (\d+) coins/g)) {
          const at = refused.indexOf(bonus);
          if (at >= 0) { refused.splice(at, 1); continue; }
          paid += Number(price);
          levels[bonus] = (levels[bonus] || 0) + 1;
        }
      }
      const levelsKept = Object.entries(levels).every(([b, n]) => stored['BonusLevel' + b] === n);
      const what = `RoundCount ${stored.RoundCount}, BestRecord ${stored.BestRecord}, Coins ` +
        `${stored.Coins} after ${matches.length} matches in two tabs (best ${best} s, ${earned} coins ` +
        `earned, ${paid} paid for ${Object.values(levels).reduce((a, n) => a + n, 0)} levels), ` +
        `${((Date.now() - t0) / 1000).toFixed(1)} s`;
      if (matches.length === 6 && stored.RoundCount === 6 && stored.BestRecord === best &&
          stored.Coins === earned - paid && paid > 0 && levelsKept)
        pass('two tabs on one profile keep every match and coin: ' + what);
      else fail('two tabs on one profile lost progress: ' + what);
    } finally {
      await context.close();
    }
  };

  // The browser refusing a write (a full quota, say): the game says so and its title that
  // progress waits, the change waits in the tab, and the next scene load keeps it: a reload
  // finds the agreement made while the browser refused.
  const checkRefusedWrite = async () => {
    const context = await browser.createBrowserContext();
    try {
      const p = await context.newPage();
      await p.setViewport(phone);
      await p.evaluateOnNewDocument(() => {
        window.crownkeepRefuse = false;
        const put = IDBObjectStore.prototype.put;
        IDBObjectStore.prototype.put = function () {
          if (window.crownkeepRefuse) throw new DOMException('refused', 'QuotaExceededError');
          return put.apply(this, arguments);
        };
      });
      const storeErrors = storeErrorsOf(p);
      const settled = () => p.waitForFunction(() => !window.Module.profileWaiting(),
        { timeout: 10000, polling: 50 });
      await p.goto(origin + 'index.html', { waitUntil: 'load' });
      await loaded(p);
      await until('web-refused-privacy', panelShown, 20000, p);
      await sleep(1000);
      await p.evaluate(() => { window.crownkeepRefuse = true; });
      if (!(await tapButtonOn(p, 'AgreeButton'))) fail('the privacy panel shows no Agree to tap');
      await until('web-refused-title', titleShown, 10000, p);
      await settled();
      const said = storeErrors.some((t) => t.includes('did not take'));
      await p.evaluate(() => { window.crownkeepRefuse = false; });
      if (!(await tapButtonOn(p, 'StartButton'))) fail('the title shows no Start button to tap');
      for (const end = Date.now() + 15000; (await gameOn(p, 'crownkeep_throw_count')) < 0 &&
           Date.now() < end;) await sleep(250);
      await settled();
      await p.reload({ waitUntil: 'load' });
      await loaded(p);
      const kept = (await until('web-refused-reloaded', titleShown, 20000, p)) &&
        (await sleep(2000), await titleShown(await shot('web-refused-reloaded', p)));
      if (said && kept) pass('a write the browser refuses is said, waits, and is kept at the next scene');
      else fail(`a write the browser refused was ${said ? '' : 'not '}said and ${kept ? '' : 'not '}kept later`);
    } finally {
      await context.close();
    }
  };

  // A phone with a notch and a home bar: the game keeps inside the safe area.
  const checkSafeArea = async () => {
    const context = await browser.createBrowserContext();
    const p = await freshPage(context);
    const insets = { top: 47, bottom: 34 };
    const cdp = await p.createCDPSession();
    await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: { top: insets.top,
      topMax: insets.top, bottom: insets.bottom, bottomMax: insets.bottom, left: 0, leftMax: 0,
      right: 0, rightMax: 0 } });
    await p.goto(origin + 'index.html', { waitUntil: 'load' });
    await loaded(p);
    const box = await p.evaluate(() => {
      const r = document.getElementById('canvas').getBoundingClientRect();
      return { top: r.top, bottom: r.bottom };
    });
    if (box.top === insets.top && box.bottom === phone.height - insets.bottom)
      pass(`the game keeps inside the safe area (${box.top} to ${box.bottom} of ${phone.height})`);
    else fail(`the game is drawn from ${box.top} to ${box.bottom}, under the notch or the home bar`);
    await context.close();
  };

  // Time from navigation to the first title frame on a first visit over a phone network,
  // step by step, beside an empty page's load from the same server on the same network; what
  // is sent before the title and what after it (the sounds), and when the title's music
  // starts. The times are figures beside their goals (this machine is shared, so they never
  // fail the run); the sounds arriving and the music starting are checked.
  const firstVisitTimes = async () => {
    const emptyFolder = fs.mkdtempSync(path.join(os.tmpdir(), 'crownkeep-empty-'));
    // With an icon of its own, or the browser asks the server for one it has not got.
    fs.writeFileSync(path.join(emptyFolder, 'index.html'),
      '<!doctype html><title>empty</title><link rel="icon" href="data:,">');
    const empty = await serve(emptyFolder);
    const kB = (n) => (n / 1e3).toFixed(0) + ' kB';
    const s = (ms) => (ms / 1000).toFixed(2) + ' s';
    try {
      for (const net of [{ name: 'good 4G', mbit: 9, latency: 40, goal: 3 },
                         { name: 'slow 4G', mbit: 1.6, latency: 150, goal: 8 }]) {
        const context = await browser.createBrowserContext();
        const p = await freshPage(context);
        const cdp = await p.createCDPSession();
        await cdp.send('Network.enable');
        const bytes = net.mbit * 1e6 / 8;
        await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: net.latency,
          downloadThroughput: bytes, uploadThroughput: bytes });
        const tEmpty = Date.now();
        await p.goto(empty.origin + 'index.html', { waitUntil: 'load' });
        const anchor = Date.now() - tEmpty;
        p.goto(origin + 'index.html').catch(() => {});
        await p.waitForFunction(() => performance.getEntriesByName('crownkeep-first-frame').length > 0,
          { timeout: 120000, polling: 50 });
        const steps = await p.evaluate(() => {
          const at = (name) => performance.getEntriesByName(name)[0].startTime;
          const files = {};
          for (const e of [...performance.getEntriesByType('navigation'),
                           ...performance.getEntriesByType('resource')])
            files[e.name.split('/').pop()] = { end: e.responseEnd, bytes: e.encodedBodySize };
          return { title: at('crownkeep-first-frame'), runtime: at('crownkeep-runtime'), files };
        });
        const ok = await until('web-first-visit', panelShown, 30000, p);
        console.log(`figure: first visit to the title on a ${net.name} (${net.mbit} Mbit/s, ` +
          `${net.latency} ms): ${s(steps.title)} (goal under ${net.goal} s); an empty page ` +
          `from the same server on the same network: ${s(anchor)}`);
        const first = ['index.html', 'crownkeep.js', 'crownkeep.data', 'crownkeep.wasm'];
        console.log('figure:   before the title ' + first.map((f) => `${f} ${kB(steps.files[f].bytes)} ` +
          `in at ${s(steps.files[f].end)}`).join(', ') +
          `; total ${kB(first.reduce((n, f) => n + steps.files[f].bytes, 0))}; the runtime ` +
          `started at ${s(steps.runtime)}`);
        if (!ok) fail(`on a ${net.name} the title never showed`);
        // The sounds after it, and the title's music once its file is in.
        const heard = await p.waitForFunction(() => window.crownkeepSounds.done &&
          Module.ccall('crownkeep_music_playing', 'number', [], []) === 1,
        { timeout: 120000, polling: 100 }).then(() => true, () => false);
        const after = await p.evaluate(() => {
          const sounds = performance.getEntriesByType('resource').filter((e) => e.name.includes('/sound/'));
          return { count: sounds.length, bytes: sounds.reduce((n, e) => n + e.encodedBodySize, 0),
            music: (sounds.find((e) => e.name.endsWith('/login.ogg')) || {}).responseEnd,
            last: Math.max(...sounds.map((e) => e.responseEnd)), state: window.crownkeepSounds };
        });
        console.log(`figure:   after the title ${after.count} sounds, ${kB(after.bytes)}: the ` +
          `title's music in at ${s(after.music)}, the last sound at ${s(after.last)}`);
        if (heard && after.state.arrived === after.state.total)
          pass(`on a ${net.name} the ${after.state.total} sounds arrive after the title and its music plays`);
        else fail(`on a ${net.name} ${after.state.arrived} of ${after.state.total} sounds arrived, ` +
          `the title's music ${heard ? 'plays' : 'never played'}`);
        await context.close();
      }
    } finally {
      empty.close();
      fs.rmSync(emptyFolder, { recursive: true, force: true });
    }
  };

  // Chromium's own check that the page can be installed as an app (manifest, icons, worker).
  const checkInstallable = async (p) => {
    const cdp = await p.createCDPSession();
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    await cdp.detach();
    if (installabilityErrors.length === 0) pass('Chromium\'s install check accepts the page');
    else fail('Chromium would not install the page: ' + installabilityErrors.map((e) => e.errorId).join(', '));
  };
  // The service worker controls the page after a reload, and with the network cut the page
  // comes back with its title and plays a match.
  const checkOffline = async (p) => {
    await p.evaluate(() => navigator.serviceWorker.ready);
    await p.reload({ waitUntil: 'load' });
    if (await p.evaluate(() => navigator.serviceWorker.controller !== null)) pass('the service worker controls the page after a reload');
    else fail('no service worker controls the page after a reload');
    await p.setOfflineMode(true);
    try {
      await p.reload({ waitUntil: 'load' });
      await started();
      if (await until('web-offline-title', titleShown, 20000)) pass('offline, the reloaded page shows the title');
      else fail('offline, the reloaded page shows no title');
      const heard = await p.waitForFunction(() => window.crownkeepSounds.done &&
        Module.ccall('crownkeep_music_playing', 'number', [], []) === 1, { timeout: 20000, polling: 100 })
        .then(() => true, () => false);
      const sounds = await p.evaluate(() => window.crownkeepSounds);
      const later = await p.evaluate(() => {
        const title = performance.getEntriesByName('crownkeep-first-frame')[0].startTime;
        const music = performance.getEntriesByType('resource').find((e) => e.name.endsWith('/login.ogg'));
        const sounds = performance.getEntriesByType('resource').filter((e) => e.name.includes('/sound/'));
        return { title, music: music.responseEnd - title,
          last: Math.max(...sounds.map((e) => e.responseEnd)) - title };
      });
      console.log(`figure: a later visit, offline: the title at ${(later.title / 1000).toFixed(2)} s, ` +
        `its music in ${(later.music / 1000).toFixed(2)} s after it, the last sound ` +
        `${(later.last / 1000).toFixed(2)} s after it`);
      if (heard && sounds.arrived === sounds.total) pass(`offline, the ${sounds.total} sounds come from the worker's copy and the title's music plays`);
      else fail(`offline, ${sounds.arrived} of ${sounds.total} sounds arrived, or the title's music did not play`);
      if (!(await tapButtonOn(p, 'StartButton'))) fail('offline, the title shows no Start button to tap');
      await sleep(3000);
      const still = await p.screenshot({ type: 'png' });
      await p.touchscreen.tap(200, 330);
      await sleep(300);
      if (!still.equals(await shot('web-offline-match'))) pass('offline, a match plays');
      else fail('offline, the match did not take a tap');
    } finally {
      await p.setOfflineMode(false);
    }
  };

  // A new build while a tab plays the old one: the tab keeps the old files, and the next visit
  // gets the new build's whole (a copy of the site, served apart, stands for the deployment).
  const checkNewVersion = async () => {
    const copy = fs.mkdtempSync(path.join(os.tmpdir(), 'crownkeep-site-'));
    fs.cpSync(site, copy, { recursive: true });
    const other = await serve(copy);
    const context = await browser.createBrowserContext();
    try {
      const p = await freshPage(context);
      await p.goto(other.origin + 'index.html', { waitUntil: 'load' });
      await p.evaluate(() => navigator.serviceWorker.ready);
      await p.reload({ waitUntil: 'load' });
      // The next build: another page and another worker version.
      const mark = '<!-- the next build -->';
      for (const f of ['index.html', 'sw.js'])
        for (const copyOf of ['.br', '.gz']) fs.rmSync(path.join(copy, f + copyOf), { force: true });
      const page = path.join(copy, 'index.html');
      fs.writeFileSync(page, fs.readFileSync(page, 'utf8').replace('</body>', mark + '</body>'));
      const worker = path.join(copy, 'sw.js');
      fs.writeFileSync(worker, fs.readFileSync(worker, 'utf8').replace(/const VERSION = "[^"]*"/,
        'const VERSION = "next"'));
      const marked = (q) => q.evaluate((m) => document.documentElement.outerHTML.includes(m.slice(5, -4)), mark);
      await p.reload({ waitUntil: 'load' });
      await loaded(p);
      const keptOld = !(await marked(p));
      // The new worker installs beside the old one while the tab plays.
      await p.waitForFunction(async () => (await caches.keys()).includes('crownkeep-next'),
        { timeout: 30000, polling: 250 }).catch(() => {});
      await p.close();
      let tookNew = false;
      for (let i = 0; i < 20 && !tookNew; i++) {
        const q = await freshPage(context);
        await q.goto(other.origin + 'index.html', { waitUntil: 'load' });
        tookNew = (await marked(q)) && (await q.evaluate(async () =>
          (await caches.keys()).join() === 'crownkeep-next'));
        await q.close();
        if (!tookNew) await sleep(500);
      }
      if (keptOld && tookNew) pass('a new build waits for the next visit, then comes whole');
      else fail(`a new build: the playing tab ${keptOld ? 'kept' : 'lost'} the old files, ` +
        `the next visit ${tookNew ? 'took' : 'did not take'} the new ones`);
    } finally {
      await context.close();
      other.close();
      fs.rmSync(copy, { recursive: true, force: true });
    }
  };

  // A first visit: the privacy panel.
  await page.goto(origin + 'index.html', { waitUntil: 'load' });
  await started();
  const plain = ['index.html', 'crownkeep.js', 'crownkeep.wasm', 'crownkeep.data']
    .reduce((n, f) => n + fs.statSync(path.join(site, f)).size, 0);
  console.log(`figure: first download ${(downloaded / 1e6).toFixed(2)} MB on the wire ` +
    `(${(plain / 1e6).toFixed(2)} MB uncompressed)`);
  if (downloaded < 3e6) pass('the first download is under 3 MB on the wire');
  else fail(`the first download is ${(downloaded / 1e6).toFixed(2)} MB on the wire`);
  if (await until('web-title-privacy', panelShown, 20000)) pass('a first visit shows the privacy panel');
  else fail('a first visit shows no privacy panel');
  await sleep(1000);
  if (!(await tapButtonOn(page, 'AgreeButton'))) fail('the privacy panel shows no Agree to tap');
  if (await until('web-title', titleShown, 10000)) pass('agreeing closes the panel');
  else fail('the privacy panel stayed after Agree');
  if (await page.evaluate(() => document.fullscreenElement !== null)) pass('the first tap takes a phone\'s page to full screen');
  else fail('the first tap left the page out of full screen');

  // A match, and a throw by touch.
  const game = (fn, ...args) => gameOn(page, fn, ...args);
  if (!(await tapButtonOn(page, 'StartButton'))) fail('the title shows no Start button to tap');
  const matchRuns = async () => (await game('crownkeep_throw_count')) >= 0;
  for (const end = Date.now() + 15000; !(await matchRuns()) && Date.now() < end;) await sleep(250);
  // A fresh profile's first match stops once to show the one way to lose; a tap closes that
  // and throws nothing.
  for (const end = Date.now() + 15000; !(await game('crownkeep_showing', 'RuleHint')) &&
       Date.now() < end;) await sleep(100);
  const ruleShown = await game('crownkeep_showing', 'RuleHint');
  const beforeRule = await game('crownkeep_throw_count');
  await page.touchscreen.tap(200, 330);
  await sleep(300);
  if (ruleShown && !(await game('crownkeep_showing', 'RuleHint')) &&
      (await game('crownkeep_throw_count')) === beforeRule)
    pass('the first match shows how it is lost, and a tap closes that without a throw');
  else fail('the first match\'s rule did not show, or its closing tap threw');
  await sleep(1000);  // the next throw is ready
  const thrown = await game('crownkeep_throw_count');
  await page.touchscreen.tap(200, 330);  // the field, above the tower
  await sleep(300);
  await shot('web-match');
  const throws = await game('crownkeep_throw_count');
  if (thrown >= 0 && throws === thrown + 1) pass('a match runs and a tap throws once');
  else fail(`a tap in the match threw ${throws - thrown} times (throws ${thrown} -> ${throws})`);
  const awakeWanted = () => page.evaluate(() => window.crownkeepAwake.wanted);
  if (await awakeWanted()) pass('a running match keeps the screen awake');
  else fail('a running match did not ask to keep the screen awake');
  // Frames per second in the match, beside an empty page's in the same browser (the most
  // this headless browser shows on this machine).
  const frameRate = (p) => p.evaluate(() => new Promise((resolve) => {
    let frames = 0;
    const start = performance.now();
    const count = (now) => {
      if (now - start >= 5000) resolve(frames * 1000 / (now - start));
      else { frames++; requestAnimationFrame(count); }
    };
    requestAnimationFrame(count);
  }));
  const fps = await frameRate(page);
  const blank = await browser.newPage();
  await blank.setViewport(phone);
  await blank.setContent('<body style="background:#000"></body>');
  const anchor = await frameRate(blank);
  await blank.close();
  console.log(`figure: ${fps.toFixed(1)} frames per second in a match at 390x844 CSS px ` +
    `(${phone.deviceScaleFactor}x device, drawn at ${await page.evaluate(() => devicePixelRatio)}x); ` +
    `an empty page: ${anchor.toFixed(1)}`);
  // The page's own main-thread cost, as the benchmarks measure it (web/pagecost).
  const { mainThreadMsPerFrame } = await import('../pagecost/pagecost.mjs');
  const cost = await mainThreadMsPerFrame(page);
  console.log(`figure: the page's main thread ${cost.ms.toFixed(2)} ms a frame in this match`);

  // A hidden tab pauses the match: its menu is up when the tab comes back.
  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    Object.defineProperty(document, 'visibilityState', { configurable: true,
      get: () => (h ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await setHidden(true);
  await sleep(500);
  await setHidden(false);
  await sleep(1500);
  if (await panelShown(await shot('web-paused'), { x: 195, y: 422 })) pass('hiding the tab pauses the match');
  else fail('the match went on while the tab was hidden');
  if (!(await awakeWanted())) pass('the pause lets the screen dim');
  else fail('the paused match still keeps the screen awake');

  // A reload keeps the agreement: the title comes back without the panel.
  await page.reload({ waitUntil: 'load' });
  await started();
  // The title, and still the title a moment later: the panel would have faded in over it.
  const titleStays = (await until('web-title-reloaded', titleShown, 20000)) &&
    (await sleep(2000), await titleShown(await shot('web-title-reloaded')));
  if (titleStays) pass('a reload keeps the agreement');
  else fail('the privacy panel came back after a reload');
  if (!(await awakeWanted())) pass('the title lets the screen dim');
  else fail('the title keeps the screen awake');
  await checkInstallable(page);
  await checkOffline(page);

  // Declining in a fresh browser profile: a page cannot close itself, so it says how to leave.
  const stranger = await browser.createBrowserContext();
  const other = await stranger.newPage();
  await other.setViewport(phone);
  other.on('console', (m) => { if (m.type() === 'error') fail('console error: ' + m.text()); });
  other.on('pageerror', (e) => fail('page error: ' + e.message));
  await other.goto(origin + 'index.html', { waitUntil: 'load' });
  await other.waitForFunction(() => document.getElementById('loading').hidden, { timeout: 60000 });
  if (!(await until('web-decline-first', panelShown, 20000, other))) fail('no privacy panel to decline');
  await sleep(1000);
  if (!(await tapButtonOn(other, 'DenyButton'))) fail('the privacy panel shows no Decline to tap');
  try {
    await other.waitForFunction(() => !document.getElementById('declined').hidden, { timeout: 10000 });
    if (shots) await other.screenshot({ path: path.join(shots, 'web-declined.png') });
    pass('declining shows how to leave');
    const again = await other.$('#again');
    const box = await again.boundingBox();
    await other.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
    await other.waitForFunction(() => document.getElementById('loading').hidden, { timeout: 60000 });
    if (await until('web-decline-again', panelShown, 20000, other)) pass('after Decline the terms can be read again');
    else fail('after Decline the terms did not come back');
    // The policy shipped beside the page opens in a tab of its own.
    await sleep(1000);
    if (!(await tapButtonOn(other, 'DetailButton'))) fail('the privacy panel shows no Read the Policy to tap');
    const tab = await stranger.waitForTarget((t) => t.url().endsWith('/policy/privacy.html'),
      { timeout: 10000 }).catch(() => null);
    if (tab && await (await tab.page()).$('#zh')) pass('Read the Policy opens the policy shipped beside the page');
    else fail('Read the Policy opened no policy page');
  } catch (e) {
    fail('declining left the page without the closing screen and its way back: ' + e.message);
  }
  await stranger.close();

  // A browser that refuses its storage (some private windows): the game plays, and its title
  // says progress will not be kept. The store's one error line is expected there.
  const walled = await browser.createBrowserContext();
  const noStore = await walled.newPage();
  await noStore.setViewport(phone);
  await noStore.evaluateOnNewDocument(() => {
    IDBFactory.prototype.open = () => { throw new DOMException('refused', 'SecurityError'); };
  });
  const storeErrors = storeErrorsOf(noStore);
  await noStore.goto(origin + 'index.html', { waitUntil: 'load' });
  await noStore.waitForFunction(() => document.getElementById('loading').hidden, { timeout: 60000 });
  await sleep(2500);
  if (shots) await noStore.screenshot({ path: path.join(shots, 'web-no-storage.png') });
  if (storeErrors.length > 0) pass('without the browser\'s storage the game plays on, saying so');
  else fail('without the browser\'s storage the game believed it was saving');
  await walled.close();

  await checkNewVersion();
  await checkTwoTabs();
  await checkRefusedWrite();
  await checkSetAsideInPage();
  await checkSoftwareDrawing();
  await checkSafeArea();
  await firstVisitTimes();

  // A whole self-played match in the page, against the native program's for the same seed.
  // The device's buzzes are counted (a level up gives one).
  await page.evaluateOnNewDocument(() => {
    window.crownkeepBuzzes = 0;
    navigator.vibrate = () => { window.crownkeepBuzzes++; return true; };
  });
  // Both write a record whose digests of the game's state must agree frame for frame until
  // the two math libraries' sinf/cosf/atan2f round one result differently (see README).
  const run = ['--headless', '--autoplay', '--seed', String(seed)];
  const args = [...run, '--report', '/tmp/report.json', '--record', '/tmp/record.txt',
    '--log', '/tmp/game.log'];
  // The game's debug lines go to its log, not to the console.
  const consoleLines = [];
  page.on('console', (m) => consoleLines.push(m.text()));
  await page.goto(origin + 'index.html?args=' + args.join(','), { waitUntil: 'load' });
  const t0 = Date.now();
  await page.waitForFunction(() => window.crownkeepReport !== undefined,
    { timeout: 600000, polling: 500 });
  console.log(`figure: a self-played match took ${((Date.now() - t0) / 1000).toFixed(1)} s in the page`);
  const web = JSON.parse(await page.evaluate(() => window.crownkeepReport) || '{}');
  const webRecord = await page.evaluate(() => Module.FS.readFile('/tmp/record.txt', { encoding: 'utf8' }));
  const reportFile = path.join(profile, 'native-report.json');
  const recordFile = path.join(profile, 'native-record.txt');
  execFileSync(native, [...run, '--report', reportFile, '--record', recordFile], { stdio: 'ignore' });
  const nat = JSON.parse(fs.readFileSync(reportFile, 'utf8'));
  const match = web.matches && web.matches[0];
  if (web.seed === seed && web.matches.length === 1 && ['won', 'lost'].includes(match.outcome))
    pass(`the page played a whole match for seed ${seed}: ${match.outcome} in wave ${match.wave}`);
  else fail('the page wrote no report of one whole match: ' + JSON.stringify(web));
  const gameLog = await page.evaluate(() => Module.FS.readFile('/tmp/game.log', { encoding: 'utf8' }));
  if (gameLog.includes('Level Up! Level: 2') && gameLog.includes('Soldier touched by ') &&
      !consoleLines.some((l) => l.includes('Soldier touched by') || l.includes('Level Up!')))
    pass(`the page's debug lines went to --log (${gameLog.split('\n').length - 1} lines), ` +
      `not to the console (${consoleLines.length} lines)`);
  else fail('the page\'s debug lines did not go to its --log file alone');
  const buzzes = await page.evaluate(() => window.crownkeepBuzzes);
  if (buzzes > 0) pass(`the self-played match buzzed the phone ${buzzes} times`);
  else fail('the self-played match never buzzed the phone');
  // The frame of the first digest that differs.
  const digests = (text) => {
    const out = [];
    let frame = 0;
    for (const line of text.split('\n')) {
      const [word, value] = line.split(' ');
      if (word === 'frames') frame += Number(value);
      else if (word === 'digest') out.push([frame, value]);
    }
    return out;
  };
  const a = digests(webRecord), b = digests(fs.readFileSync(recordFile, 'utf8'));
  let same = 0;
  while (same < a.length && same < b.length && a[same][0] === b[same][0] && a[same][1] === b[same][1]) same++;
  const sameFrames = same === 0 ? 0 : a[same - 1][0];
  const endsAlike = same === a.length && same === b.length;
  console.log(`figure: page and native agree for ${endsAlike ? 'the whole match' : sameFrames + ' frames'}` +
    ` (native: ${nat.frames} frames, ${nat.matches[0].outcome} in wave ${nat.matches[0].wave};` +
    ` page: ${web.frames} frames, ${match && match.outcome} in wave ${match && match.wave})`);
  const kMinimumSame = 3600;
  if (endsAlike || sameFrames >= kMinimumSame) pass(`page and native play the same first minute for seed ${seed}`);
  else fail(`page and native part after ${sameFrames} frames, before a minute of play`);
} finally {
  await browser.close();
  server.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
console.log(`${passes} passed, ${failures.length} failed`);
process.exit(failures.length === 0 ? 0 : 1);
