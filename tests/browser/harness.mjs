// Shared by the browser tests: a static server for the built page on the
// loopback interface, Debian's Chromium started headless, and a look at what
// the page's display shows.
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { cpSync, existsSync, mkdirSync, mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { extname, join, normalize, resolve } from 'node:path';
import { execFileSync, spawn } from 'node:child_process';
import { after } from 'node:test';
import puppeteer from 'puppeteer-core';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.css': 'text/css',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.svg': 'image/svg+xml',
  '.webmanifest': 'application/manifest+json',
};

// Serves `root` on 127.0.0.1 at `port` (0: a free one); resolves to
// { url, port, close }.
export async function serve(root, port = 0) {
  const server = createServer(async (request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname));
    const file = join(root, path.endsWith('/') ? path + 'index.html' : path);
    try {
      if (!file.startsWith(root) || !(await stat(file)).isFile()) throw new Error('not a file');
      response.writeHead(200, { 'Content-Type': TYPES[extname(file)] || 'application/octet-stream' });
      response.end(await readFile(file));
    } catch {
      response.writeHead(404);
      response.end();
    }
  });
  await new Promise((resolve) => server.listen(port, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    port: server.address().port,
    close: () => new Promise((resolve) => {
      server.close(resolve);
      server.closeAllConnections();
    }),
  };
}

// make serve-web's server (tools/serve_web.py) on `root` at a free port;
// resolves to { url, close } once it listens.
export async function serveCompressed(root) {
  const script = join(import.meta.dirname, '../../tools/serve_web.py');
  const child = spawn('/usr/bin/python3', [script, root, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
  const url = await new Promise((resolve, reject) => {
    let out = '';
    child.stdout.on('data', (chunk) => {
      out += chunk;
      const found = /http:\/\/127\.0\.0\.1:\d+\//.exec(out);
      if (found) resolve(found[0]);
    });
    child.on('exit', (code) => reject(new Error(`tools/serve_web.py ended (${code}): ${out}`)));
  });
  return {
    url,
    close: () => new Promise((resolve) => {
      child.on('exit', resolve);
      child.kill();
    }),
  };
}

export function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {
      // not this one
    }
  }
  return existsSync('/usr/bin/chromium') ? '/usr/bin/chromium' : null;
}

// Chromium headless, or the reason it could not start.
export async function launch(userDataDir) {
  const executablePath = chromiumPath();
  if (!executablePath) return { error: 'no chromium on PATH (set CHROMIUM)' };
  const args = [
    '--headless=new', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--autoplay-policy=no-user-gesture-required', '--window-size=1280,800',
  ];
  // Chromium refuses to run as root inside its sandbox.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  try {
    const browser = await puppeteer.launch({ executablePath, args, userDataDir, headless: true,
                                             defaultViewport: { width: 1280, height: 800 } });
    return { browser };
  } catch (error) {
    return { error: `${executablePath} did not start: ${error.message.split('\n')[0]}` };
  }
}

// What the display shows at its own size: { mode, width, height, rgba (base64) }.
export async function displayImage(page) {
  return page.evaluate(() => {
    const web = Module.mode13Web;
    if (!web || !web.shown) return null;
    const native = web.native;
    const data = native.getContext('2d').getImageData(0, 0, native.width, native.height).data;
    let text = '';
    for (let i = 0; i < data.length; i += 8192) text += String.fromCharCode(...data.subarray(i, i + 8192));
    return { width: native.width, height: native.height, rgba: btoa(text) };
  });
}

// A PNG file's pixels as the browser decodes them: { width, height, rgba (base64) }.
export async function decodePng(page, bytes) {
  return page.evaluate(async (base64) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + base64;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = image.width;
    canvas.height = image.height;
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const data = context.getImageData(0, 0, image.width, image.height).data;
    let text = '';
    for (let i = 0; i < data.length; i += 8192) text += String.fromCharCode(...data.subarray(i, i + 8192));
    return { width: image.width, height: image.height, rgba: btoa(text) };
  }, Buffer.from(bytes).toString('base64'));
}

// How the display differs from the headless host's screen, or null when it
// shows the same pixels. The window and the page draw text in 9-dot cells,
// the headless host in 8-dot ones: the ninth column is left out here and
// must be blank.
export function displayDifference(shown, expected) {
  if (!shown) return 'nothing shown yet';
  const a = Buffer.from(shown.rgba, 'base64');
  const b = Buffer.from(expected.rgba, 'base64');
  const nineDots = shown.width === expected.width / 8 * 9;
  if (shown.height !== expected.height || (shown.width !== expected.width && !nineDots)) {
    return `shown ${shown.width} x ${shown.height}, expected ${expected.width} x ${expected.height}`;
  }
  for (let y = 0; y < shown.height; ++y) {
    for (let x = 0; x < shown.width; ++x) {
      const i = (y * shown.width + x) * 4;
      if (nineDots && x % 9 === 8) {
        if (a[i] || a[i + 1] || a[i + 2]) return `ninth column lit at (${x}, ${y})`;
        continue;
      }
      const ex = nineDots ? x - Math.floor(x / 9) : x;
      const j = (y * expected.width + ex) * 4;
      if (a[i] !== b[j] || a[i + 1] !== b[j + 1] || a[i + 2] !== b[j + 2]) {
        return `pixel (${x}, ${y}) is ${a[i]},${a[i + 1]},${a[i + 2]}, expected ${b[j]},${b[j + 1]},${b[j + 2]}`;
      }
    }
  }
  return null;
}

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Waits until the display shows `expected`; throws with the last difference,
// leaving a screenshot of the page at `shot` when given.
export async function waitForDisplay(page, expected, what, { timeout = 30000, shot } = {}) {
  const end = Date.now() + timeout;
  let difference = 'not looked at';
  while (Date.now() < end) {
    difference = displayDifference(await displayImage(page), expected);
    if (!difference) return;
    await sleep(100);
  }
  if (shot) await page.screenshot({ path: shot });
  throw new Error(`${what}: ${difference}${shot ? ` (the page: ${shot})` : ''}`);
}

// CPU seconds used so far by the browser's processes of one type ("renderer",
// "gpu-process"), read from /proc: the scheduler's nanoseconds of every thread
// where the kernel keeps them (clock ticks resolve only 0.2 % of a core over
// 5 s), else the process's ticks. A thread that ends between two readings
// takes its time along, which a waiting page's threads seldom do.
export async function cpuSeconds(browserPid, type) {
  const { readdir, readFile: read } = await import('node:fs/promises');
  const hz = Number(execFileSync('getconf', ['CLK_TCK'], { encoding: 'utf8' }));
  let total = 0;
  for (const entry of await readdir('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      // Chromium rewrites its children's command lines into one string.
      const cmdline = (await read(`/proc/${entry}/cmdline`, 'utf8')).split(/[\0 ]/);
      if (!cmdline.includes(`--type=${type}`)) continue;
      const stat = await read(`/proc/${entry}/stat`, 'utf8');
      const fields = stat.substring(stat.lastIndexOf(')') + 2).split(' ');
      if (Number(fields[1]) !== browserPid && !(await isDescendant(Number(entry), browserPid))) continue;
      total += (await threadSeconds(entry)) ?? (Number(fields[11]) + Number(fields[12])) / hz;
    } catch {
      // the process ended meanwhile
    }
  }
  return total;
}

async function threadSeconds(pid) {
  const { readdir, readFile: read } = await import('node:fs/promises');
  try {
    let nanoseconds = 0;
    for (const thread of await readdir(`/proc/${pid}/task`)) {
      nanoseconds += Number((await read(`/proc/${pid}/task/${thread}/schedstat`, 'utf8')).split(' ')[0]);
    }
    return nanoseconds / 1e9;
  } catch {
    return null;
  }
}

async function isDescendant(pid, ancestor) {
  const { readFile: read } = await import('node:fs/promises');
  for (let p = pid, steps = 0; p > 1 && steps < 16; ++steps) {
    const stat = await read(`/proc/${p}/stat`, 'utf8');
    p = Number(stat.substring(stat.lastIndexOf(')') + 2).split(' ')[1]);
    if (p === ancestor) return true;
  }
  return false;
}

// Waits until `condition` (async) holds; throws naming `what` after `timeout` ms.
export async function waitFor(what, condition, timeout = 20000) {
  const end = Date.now() + timeout;
  while (Date.now() < end) {
    if (await condition()) return;
    await sleep(100);
  }
  throw new Error(`timed out waiting for ${what}`);
}

// The page's file list: [{ name, written }].
export async function fileList(page) {
  return page.$$eval('#file-list li', (items) => items.map((item) => ({
    name: item.querySelector('.name').textContent,
    written: !!item.querySelector('.new'),
  })));
}

// Types a list of keys into `page`: puppeteer key names ("Control+B" with a
// modifier), or { text } typed a character at a time; each is given time to
// be taken before the next, as a person would.
export async function typeKeys(page, ...list) {
  for (const key of list) {
    if (typeof key === 'string') {
      const [modifier, name] = key.includes('+') && key.length > 1 ? key.split('+') : [null, key];
      if (modifier) await page.keyboard.down(modifier);
      await page.keyboard.press(name);
      if (modifier) await page.keyboard.up(modifier);
    } else {
      await page.keyboard.type(key.text, { delay: 40 });
    }
    await sleep(250);
  }
}

// Opens the page in a new tab and waits until the editor polls in its main
// loop (the start-up screen is shown in graphics mode); collects the page's
// errors into `problems`.
// `query` is the address's query (a picture to load: "?sunset.pcx").
export async function openEditor(browser, url, problems = [], query = '') {
  const page = await browser.newPage();
  page.on('pageerror', (error) => problems.push(error.message));
  page.on('dialog', (dialog) => dialog.accept());
  await page.goto(url + query);
  await waitForMainLoop(page, query ? /sunset|plasma|\.(bmp|pcx|gif)/i : null);
  return page;
}

// Waits for the main loop: the title the editor sets there (naming the
// picture when `picture` is given) and the file list.
export async function waitForMainLoop(page, picture = null) {
  await waitFor('the main loop', async () => {
    const title = await page.title();
    return /palette \d+$/.test(title) && (!picture || picture.test(title));
  }, 60000);
  await waitFor('the file list', async () => (await fileList(page)).length > 0);
}

// Where the window host places the 4:3 picture in a canvas of this size, in
// canvas pixels: { x0, y0, w, h }.
export function picturePlace(width, height) {
  let w = width;
  let h = Math.floor((width * 3 + 2) / 4);
  if (h > height) {
    h = height;
    w = Math.min(width, Math.floor((height * 4 + 1) / 3));
  }
  return { x0: Math.floor((width - w) / 2), y0: Math.floor((height - h) / 2), w, h };
}

// The canvas point (CSS pixels) in the middle of screen pixel (x, y).
export async function screenPointOf(page, x, y) {
  const canvas = await page.evaluate(() => {
    const element = document.getElementById('screen');
    const box = element.getBoundingClientRect();
    return { left: box.left, top: box.top, cssWidth: box.width, width: element.width,
             height: element.height };
  });
  const { x0, y0, w, h } = picturePlace(canvas.width, canvas.height);
  const scale = canvas.cssWidth / canvas.width;
  return [canvas.left + (x0 + (x + 0.5) * w / 320) * scale,
          canvas.top + (y0 + (y + 0.5) * h / 200) * scale];
}

// The headless host after `script` (its script language) in `folder`, with
// the sample pictures and `files` (a path, or [path, the name to give it]),
// started with `args`: its dump folder.
export function headlessDump({ mode13, source, folder, script, files = [], args = [] }) {
  mkdirSync(folder);
  cpSync(join(source, 'samples'), folder, { recursive: true });
  for (const file of files) {
    const [from, name] = Array.isArray(file) ? file : [file, file.split('/').pop()];
    cpSync(from, join(folder, name));
  }
  writeFileSync(join(folder, 'script.txt'), script);
  execFileSync(mode13, ['--script', 'script.txt', '--dump', 'dump', ...args], { cwd: folder, stdio: 'ignore' });
  return join(folder, 'dump');
}

// The source tree, the page's build and the native binary of the tests.
export const SOURCE = resolve(import.meta.dirname, '../..');
export const WEB_BUILD = resolve(process.env.MODE13_WEB_BUILD || join(SOURCE, 'build-web'));
export const MODE13 = process.env.MODE13 || join(SOURCE, 'build/mode13');

// What every test file starts with: a fresh folder mode13-NAME-*, a server of
// the page's build (or of the folder that `site(work)` makes ready there) and
// the browser. Exits with 77
// (skipped) when the browser cannot start. After the tests the browser is
// closed, and so is the server that `suite.server` holds then (a test may
// replace it).
export async function startSuite(name, site = null) {
  const suite = { work: mkdtempSync(join(tmpdir(), `mode13-${name}-`)) };
  suite.server = await serve(site ? site(suite.work) : WEB_BUILD);
  const started = await launch(join(suite.work, 'profile'));
  if (started.error) {
    console.log(`SKIP: the browser cannot start: ${started.error}`);
    await suite.server.close();
    process.exit(77);
  }
  suite.browser = started.browser;
  after(async () => {
    await suite.browser.close();
    await suite.server.close();
  });
  return suite;
}

// Drops files onto the element of `page` that `selector` names, as a person
// would drag them from elsewhere: `files` is a list of [name, bytes].
export async function dropFiles(page, selector, files) {
  await page.evaluate((target, list) => {
    const transfer = new DataTransfer();
    for (const [name, base64] of list) {
      transfer.items.add(new File([Uint8Array.from(atob(base64), (c) => c.charCodeAt(0))], name));
    }
    document.querySelector(target).dispatchEvent(
        new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
  }, selector, files.map(([name, bytes]) => [name, Buffer.from(bytes).toString('base64')]));
}
