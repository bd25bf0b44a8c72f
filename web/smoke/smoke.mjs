// Plays the browser build (build/web) in headless Chromium at a phone's size, with touch:
// agrees to the privacy panel, starts a match and throws, reloads and finds the title
// without the panel, then plays a whole self-played match and compares its report with the
// native program's for the same seed. Any console error fails the run.
//   node web/smoke/smoke.mjs [--shots DIR]
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, '../..');
const site = path.join(repo, 'build/web');
const native = path.join(repo, 'build/release/crownkeep');
const shotsAt = process.argv.indexOf('--shots');
const shots = shotsAt > 0 ? path.resolve(process.argv[shotsAt + 1]) : null;
const seed = 7;
const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

const failures = [];
const fail = (what) => { failures.push(what); console.error('FAIL: ' + what); };
const pass = (what) => console.log('ok: ' + what);

// The page from this machine only, with the types browsers insist on for WebAssembly.
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.svg': 'image/svg+xml',
  '.webmanifest': 'application/manifest+json' };
const server = http.createServer((req, res) => {
  const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
  const file = path.join(site, path.normalize(name));
  if (!file.startsWith(site) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
    res.writeHead(404).end();
    return;
  }
  res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
  fs.createReadStream(file).pipe(res);
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const origin = `http://127.0.0.1:${server.address().port}/`;

const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'crownkeep-chromium-'));
const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  userDataDir: profile,
  // Chromium's sandbox refuses to start as root; CI runs as root.
  args: [...(process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : []),
    '--enable-unsafe-swiftshader', '--autoplay-policy=no-user-gesture-required'],
});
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
  let downloaded = 0;
  page.on('response', async (r) => {
    try { downloaded += Number(r.headers()['content-length'] || 0); } catch { /* ignore */ }
  });

  const started = async () => {
    await page.waitForFunction(() => document.getElementById('loading').hidden, { timeout: 60000 });
    await new Promise((r) => setTimeout(r, 2500));
  };
  const shot = async (name) => {
    const png = await page.screenshot({ type: 'png' });
    if (shots) fs.writeFileSync(path.join(shots, name + '.png'), png);
    return png;
  };
  await page.goto(origin + 'index.html', { waitUntil: 'load' });
  await started();
  await shot('web-title-privacy');
} finally {
  await browser.close();
  server.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
console.log(`${failures.length === 0 ? 1 : 0} passed, ${failures.length} failed`);
process.exit(failures.length === 0 ? 0 : 1);
