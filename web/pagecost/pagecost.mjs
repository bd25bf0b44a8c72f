// The browser page's own cost: milliseconds of the page's main thread per displayed frame, in
// headless Chromium at a phone's 390 x 844 CSS pixels with a device pixel ratio of 3, on the
// first-start title (the privacy panel over it) and in a busy match (a self-played one, a
// minute in), each beside an empty page's frame in the same browser and run. The main
// thread's time is Chromium's own count of its tasks (TaskDuration), over the frames the page
// showed meanwhile. Prints each figure and, with CROWNKEEP_BENCH_JSON, keeps it in that file
// beside the native benchmarks' figures.
//   node web/pagecost/pagecost.mjs
// The browser test imports mainThreadMsPerFrame to print the figure for its own match.
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';
import { fileURLToPath, pathToFileURL } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, '../..');
export const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const kMeasureMs = 5000;
const kIntoMatchMs = 60000;

// The main thread's milliseconds per displayed frame over ms of the page as it runs.
export async function mainThreadMsPerFrame(page, ms = kMeasureMs) {
  const before = await page.metrics();
  const frames = await page.evaluate((span) => new Promise((resolve) => {
    let n = 0;
    const start = performance.now();
    const count = (now) => {
      if (now - start >= span) resolve(n);
      else { n++; requestAnimationFrame(count); }
    };
    requestAnimationFrame(count);
  }), ms);
  const after = await page.metrics();
  return { ms: (after.TaskDuration - before.TaskDuration) * 1000 / Math.max(1, frames),
    fps: frames * 1000 / ms };
}

// A figure in the benchmarks' file, one object a line, replacing the one of the same name.
function record(name, value, unit, anchor, anchorValue) {
  const ratio = anchorValue !== 0 ? value / anchorValue : 0;
  console.log(`${name.padEnd(36)} ${value.toFixed(2).padStart(10)} ${unit.padEnd(3)}  anchor ` +
    `${anchor.padEnd(32)} ${anchorValue.toFixed(2).padStart(10)}  ratio ${ratio.toFixed(2)}`);
  const file = process.env.CROWNKEEP_BENCH_JSON;
  if (!file) return;
  const g = (x) => Number(x.toPrecision(4));
  const line = '  ' + JSON.stringify({ name, value: g(value), unit, anchor,
    anchor_value: g(anchorValue), ratio: g(ratio) }).replace(/":/g, '": ').replace(/,"/g, ', "');
  const kept = (fs.existsSync(file) ? fs.readFileSync(file, 'utf8') : '').split('\n')
    .map((l) => l.replace(/,$/, ''))
    .filter((l) => l.includes('{"name"') && !l.includes(`{"name": "${name}"`));
  kept.push(line);
  fs.writeFileSync(file, '[\n' + kept.join(',\n') + '\n]\n');
}

async function main() {
  const require = createRequire(path.join(repo, 'web/smoke/package.json'));
  const puppeteer = require('puppeteer-core');
  const site = path.join(repo, 'build/web/site');
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
    '.data': 'application/octet-stream', '.svg': 'image/svg+xml',
    '.webmanifest': 'application/manifest+json', '.ogg': 'audio/ogg' };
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
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'crownkeep-pagecost-'));
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    userDataDir: profile,
    // Chromium's sandbox refuses to start as root.
    args: [...(process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : []),
      '--enable-unsafe-swiftshader', '--autoplay-policy=no-user-gesture-required'],
  });
  const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
  // Each page in its own browser profile: every one is a first start.
  const open = async (url) => {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport(phone);
    if (url) {
      await page.goto(url, { waitUntil: 'load' });
      await page.waitForFunction(() => document.getElementById('loading').hidden, { timeout: 60000 });
    } else {
      await page.setContent('<body style="background:#000"></body>');
    }
    return { page, context };
  };
  let status = 0;
  try {
    const empty = await open(null);
    const title = await open(origin + 'index.html');
    await sleep(3000);  // the privacy panel has faded in
    const titleCost = await mainThreadMsPerFrame(title.page);
    await title.context.close();
    const emptyTitle = await mainThreadMsPerFrame(empty.page);
    const match = await open(origin + 'index.html?args=--autoplay,--seed,1');
    await sleep(kIntoMatchMs);
    const matchCost = await mainThreadMsPerFrame(match.page);
    await match.context.close();
    const emptyMatch = await mainThreadMsPerFrame(empty.page);
    console.log(`the page at ${phone.width}x${phone.height}, ${phone.deviceScaleFactor}x: ` +
      `first-start title ${titleCost.ms.toFixed(2)} ms of main thread a frame at ` +
      `${titleCost.fps.toFixed(1)} frames a second; a self-played match ${kIntoMatchMs / 1000} s ` +
      `in ${matchCost.ms.toFixed(2)} ms at ${matchCost.fps.toFixed(1)}; an empty page ` +
      `${emptyTitle.ms.toFixed(2)} and ${emptyMatch.ms.toFixed(2)} ms at ` +
      `${emptyTitle.fps.toFixed(1)} and ${emptyMatch.fps.toFixed(1)}`);
    record('page_title_first_start_main_ms', titleCost.ms, 'ms', 'empty_page_main_ms', emptyTitle.ms);
    record('page_match_main_ms', matchCost.ms, 'ms', 'empty_page_main_ms', emptyMatch.ms);
    await empty.context.close();
  } catch (e) {
    console.error('the page\'s cost was not measured: ' + e.message);
    status = 1;
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  process.exit(status);
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) await main();
