// The page in several tabs of one browser, and after the program ended:
// files kept per file (no tab removes another's), the program started again.
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import {
  SOURCE, WEB_BUILD, startSuite, sleep, waitFor, fileList, typeKeys, openEditor, waitForMainLoop,
} from './harness.mjs';


const suite = await startSuite('tabs');
const { work, browser, server } = suite;
const problems = [];
const names = async (page) => (await fileList(page)).map((file) => file.name);

test('two tabs saving different files: both files kept after reloads', async () => {
  const a = await openEditor(browser, server.url, problems, '?sunset.pcx');
  const b = await openEditor(browser, server.url, problems, '?sunset.pcx');
  for (const [page, name] of [[a, 'tab-a'], [b, 'tab-b']]) {
    await page.bringToFront();
    await page.focus('#screen');
    await typeKeys(page, 'F4', 'E', { text: name }, 'Enter');
    await waitFor(`${name}.BMP in its tab`, async () => (await names(page)).includes(`${name}.BMP`));
  }
  // Tab A saves once more after B's save: a whole-folder mirror would now
  // remove B's file.
  await a.bringToFront();
  await sleep(4500);  // the saved message stays up to 4 seconds
  await typeKeys(a, 'F4', 'E', { text: 'tab-a2' }, 'Enter');
  await waitFor('tab-a2.BMP', async () => (await names(a)).includes('tab-a2.BMP'));
  await a.evaluate(() => page.store.settled());
  await b.evaluate(() => page.store.settled());
  for (const page of [a, b]) {
    await page.bringToFront();  // the warning before leaving shows in the front tab
    await page.reload();
    await waitForMainLoop(page, /sunset/);
    const kept = await fileList(page);
    for (const name of ['tab-a.BMP', 'tab-b.BMP', 'tab-a2.BMP']) {
      assert.ok(kept.some((file) => file.name === name && file.written), `${name} kept and marked new`);
    }
    assert.ok(kept.some((file) => file.name === 'plasma.bmp' && !file.written), 'a sample, not marked');
  }
  // Clearing in A removes what A has, a file B saves afterwards stays.
  await a.bringToFront();  // its question shows in the front tab
  await a.click('#clear-files');
  await a.evaluate(() => page.store.settled());
  assert.ok(!(await names(a)).includes('tab-b.BMP'));
  assert.ok((await fileList(a)).every((file) => !file.written), 'after Clear files no sample is new');
  await b.bringToFront();
  await b.focus('#screen');
  await sleep(4500);
  await typeKeys(b, 'F4', 'E', { text: 'later' }, 'Enter');
  await waitFor('later.BMP', async () => (await names(b)).includes('later.BMP'));
  await b.evaluate(() => page.store.settled());
  await a.bringToFront();
  await a.reload();
  await waitForMainLoop(a, /sunset/);
  const kept = await names(a);
  assert.ok(kept.includes('later.BMP'), 'the file B saved after the clear');
  assert.ok(!kept.includes('tab-a.BMP'), 'a file A cleared');
  await a.close();
  await b.close();
});

test('when the program ends: the banner, Start again, and Enter starts it again', async () => {
  const page = await openEditor(browser, server.url, problems, '?sunset.pcx');
  await typeKeys(page, 'F4', 'E', { text: 'before' }, 'Enter');
  await waitFor('before.BMP', async () => (await names(page)).includes('before.BMP'));
  await sleep(4500);
  await typeKeys(page, 'Escape', 'y');
  await waitFor('the Start again button', () => page.$eval('#start-again', (button) => !button.hidden));
  assert.match(await page.$eval('#status', (status) => status.textContent), /has ended/);
  // Keys are the browser's now: the editor ended (F5 would reload).
  const navigation = page.waitForNavigation();
  await page.keyboard.press('Enter');
  await navigation;
  await waitForMainLoop(page, /sunset/);
  assert.ok(await page.$eval('#start-again', (button) => button.hidden), 'the button is gone again');
  assert.ok((await names(page)).includes('before.BMP'), 'the files are kept');
  await typeKeys(page, 'Escape', 'y');
  await waitFor('the Start again button', () => page.$eval('#start-again', (button) => !button.hidden));
  const again = page.waitForNavigation();
  await page.click('#start-again');
  await again;
  await waitForMainLoop(page, /sunset/);
  await page.close();
});

test('leaving the page: a warning with unsaved work, none when saved, none after the end', async () => {
  const page = await browser.newPage();
  page.on('pageerror', (error) => problems.push(error.message));
  const warnings = [];
  let answer = 'accept';
  page.on('dialog', (dialog) => {
    if (dialog.type() === 'beforeunload') warnings.push(answer);
    dialog[answer]();
  });
  // Leaves by a reload; resolves to whether the page was left and warned.
  const leave = async () => {
    await page.evaluate(() => { window.stillHere = true; });
    const seen = warnings.length;
    const navigation = page.waitForNavigation({ timeout: 5000 }).then(() => true, () => false);
    await page.evaluate(() => setTimeout(() => window.location.reload(), 0));
    if (answer === 'dismiss') await waitFor('the warning', async () => warnings.length > seen);
    const left = await navigation;
    return { left, warned: warnings.length > seen };
  };
  const unsaved = (want) => waitFor(`unsaved ${want}`, () => page.evaluate((w) => Module.mode13Web.unsaved === w, want));
  const changedPicture = async () => {
    await waitForMainLoop(page);
    await page.focus('#screen');
    await typeKeys(page, 'F3', { text: 'sunset.pcx' }, 'Enter');
    await waitFor('sunset.pcx loaded', async () => /sunset\.pcx/.test(await page.title()));
    await unsaved(false);
    await typeKeys(page, 'X');  // mirrored: a change
    await unsaved(true);
  };
  await page.goto(server.url);
  await waitForMainLoop(page);
  await page.focus('#screen');
  await typeKeys(page, '1');  // a person's key: browsers warn only after one
  await page.evaluate(() => page.store.settled());
  assert.deepEqual(await leave(), { left: true, warned: false }, 'nothing to lose: no warning');
  await changedPicture();
  answer = 'dismiss';
  assert.deepEqual(await leave(), { left: false, warned: true }, 'a changed picture: warned');
  assert.ok(await page.evaluate(() => window.stillHere && /sunset/.test(document.title)), 'staying keeps it');
  answer = 'accept';
  await typeKeys(page, 'F4', 'E', { text: 'mirrored' }, 'Enter');
  await waitFor('mirrored.BMP', async () => (await names(page)).includes('mirrored.BMP'));
  await unsaved(false);
  await page.evaluate(() => page.store.settled());
  assert.deepEqual(await leave(), { left: true, warned: false }, 'saved: no warning');
  await changedPicture();
  await typeKeys(page, 'Escape', 'y');
  await waitFor('the end', () => page.evaluate(() => Module.mode13Web.ended));
  assert.deepEqual(await leave(), { left: true, warned: false }, 'after the end: no warning');
  await page.close();
});

test('the pages reported no errors', () => {
  assert.deepEqual(problems, []);
});
