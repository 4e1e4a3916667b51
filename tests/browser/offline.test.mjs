// The page without a network: installable (a manifest), its files kept by a
// service worker per build (an update never shows the old page), the editor
// started and the files there after the server stopped; and the one-file
// page opened from disk; make serve-web's compression.
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { cpSync, existsSync, readFileSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import {
  SOURCE, WEB_BUILD, startSuite, serve, serveCompressed, waitFor, fileList, typeKeys, openEditor,
  waitForMainLoop,
} from './harness.mjs';


// A copy of the build that the test can update as a new build would.
const suite = await startSuite('offline', (work) => {
  const site = join(work, 'site');
  cpSync(WEB_BUILD, site, { recursive: true, filter: (path) => !/CMakeFiles|\.ninja|pack$|\.a$/.test(path) });
  return site;
});
const { work, browser } = suite;
const site = join(work, 'site');
const problems = [];

const cacheNames = (page) => page.evaluate(() => caches.keys());
const workerReady = (page) => page.evaluate(async () => {
  await navigator.serviceWorker.ready;
  return !!navigator.serviceWorker.controller ||
      new Promise((resolve) => navigator.serviceWorker.addEventListener('controllerchange', () => resolve(true)));
});

test('installable: a manifest with name, icon, standalone display and theme colour', async () => {
  const page = await openEditor(browser, suite.server.url, problems);
  const manifest = await page.evaluate(async () => {
    const link = document.querySelector('link[rel=manifest]');
    return (await fetch(link.href)).json();
  });
  assert.equal(manifest.name, 'mode13');
  assert.equal(manifest.display, 'standalone');
  assert.ok(manifest.theme_color && manifest.icons.length > 0);
  const icon = await page.evaluate(async (src) => (await fetch(src)).status, manifest.icons[0].src);
  assert.equal(icon, 200);
  await page.close();
});

test('offline: the server stopped, a reload starts the editor with the files', async () => {
  const page = await openEditor(browser, suite.server.url, problems, '?sunset.pcx');
  assert.ok(await workerReady(page), 'the worker controls the page');
  await page.focus('#screen');
  await typeKeys(page, 'F4', 'E', { text: 'kept' }, 'Enter');
  await waitFor('kept.BMP', async () => (await fileList(page)).some((f) => f.name === 'kept.BMP'));
  await page.evaluate(() => page.store.settled());
  const port = suite.server.port;
  await suite.server.close();
  await page.reload();
  await waitForMainLoop(page, /sunset/);
  assert.ok((await fileList(page)).some((f) => f.name === 'kept.BMP' && f.written), 'the saved file is there');
  // A new build on the same address: the page is never the old one, and
  // the old cache goes.
  const before = await cacheNames(page);
  writeFileSync(join(site, 'index.html'),
                readFileSync(join(site, 'index.html'), 'utf8').replace('<h1>mode13</h1>', '<h1>mode13 updated</h1>'));
  writeFileSync(join(site, 'sw.js'),
                readFileSync(join(site, 'sw.js'), 'utf8').replace(/var BUILD = '[^']*'/, "var BUILD = 'next-build'"));
  suite.server = await serve(site, port);
  await page.reload();
  await waitForMainLoop(page, /sunset/);
  assert.equal(await page.$eval('h1', (h) => h.textContent), 'mode13 updated', 'the updated page at once');
  await waitFor('the new cache alone', async () => {
    const names = await cacheNames(page);
    return names.length === 1 && names[0] === 'mode13-next-build';
  });
  assert.equal(before.length, 1);
  await suite.server.close();
  await page.reload();
  await waitForMainLoop(page, /sunset/);
  assert.equal(await page.$eval('h1', (h) => h.textContent), 'mode13 updated', 'offline, the new build');
  suite.server = await serve(site, port);
  await page.close();
});

test('the one-file page starts from a file', { skip: !existsSync(join(WEB_BUILD, 'mode13.html')) &&
    'no mode13.html: make web-single builds it' }, async () => {
  const page = await openEditor(browser, pathToFileURL(join(WEB_BUILD, 'mode13.html')).href, problems,
                                '?sunset.pcx');
  assert.ok((await fileList(page)).some((f) => f.name === 'sunset.pcx'));
  await page.focus('#screen');
  await typeKeys(page, 'F4', 'E', { text: 'disk' }, 'Enter');
  await waitFor('disk.BMP', async () => (await fileList(page)).some((f) => f.name === 'disk.BMP'));
  await page.evaluate(() => page.store.settled());
  await page.reload();
  await waitForMainLoop(page, /sunset/);
  // Kept, or the page says that this browser keeps nothing here.
  const kept = (await fileList(page)).some((f) => f.name === 'disk.BMP');
  const note = await page.$eval('#storage-note', (element) => element.textContent);
  console.log(`the one-file page from disk: files ${kept ? 'kept' : 'not kept'}; note "${note}"`);
  assert.ok(kept !== (note.includes('keeps no files')), `kept ${kept}, note "${note}"`);
  await page.close();
});

test('make serve-web sends the page compressed, and it starts', async () => {
  const compressing = await serveCompressed(WEB_BUILD);
  const page = await browser.newPage();
  page.on('pageerror', (error) => problems.push(error.message));
  const encodings = {};
  page.on('response', (response) => {
    encodings[new URL(response.url()).pathname] = response.headers()['content-encoding'] || 'none';
  });
  await page.goto(compressing.url + '?sunset.pcx');
  await waitForMainLoop(page, /sunset/);
  for (const file of ['/mode13.wasm', '/mode13.js', '/mode13.data', '/page.js']) {
    assert.equal(encodings[file], 'gzip', file);
  }
  // Unpacked, the file's own bytes.
  const bytes = await page.evaluate(async () => {
    const response = await fetch('mode13.wasm', { cache: 'no-store' });
    return Array.from(new Uint8Array(await response.arrayBuffer()));
  });
  assert.ok(Buffer.from(bytes).equals(readFileSync(join(WEB_BUILD, 'mode13.wasm'))), 'the same bytes');
  await page.close();
  await compressing.close();
});

test('the pages reported no errors', () => {
  assert.deepEqual(problems, []);
});
