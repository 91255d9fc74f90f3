// Firefox ESR driven over WebDriver BiDi by puppeteer-core, for the Python checks (firefox.py):
// one JSON request a line on stdin, one JSON answer a line on stdout, in order. The browser is the
// one given (Debian's firefox-esr); nothing is downloaded.
//   node firefox-bridge.mjs <firefox program> <width> <height> <device pixel ratio>
// Requests: {op: 'open', url}, {op: 'script', body, args}, {op: 'asyncScript', body, args},
// {op: 'move', x, y}, {op: 'click', x, y, count}, {op: 'press', x, y}, {op: 'release'},
// {op: 'wheel', x, y, deltaY}, {op: 'key', key, shift}, {op: 'keyDown', key}, {op: 'keyUp', key},
// {op: 'screenshot'}, {op: 'quit'}. A script's body is a function's body that reads `arguments`, as WebDriver's
// execute script takes it; an async script's last argument is the callback that ends it.
// Answers: {value} or {error}.
import readline from 'node:readline';
import puppeteer from 'puppeteer-core';

const [executablePath, width, height, ratio] = process.argv.slice(2);

const browser = await puppeteer.launch({
  browser: 'firefox',
  executablePath,
  headless: true,
  // The first page is the content's, not about:blank's (which gives the focus to the address bar,
  // so that the page never has it: document.hasFocus() false, no focus mark).
  args: ['data:text/html,'],
  extraPrefsFirefox: {
    // No first-run pages, updates, telemetry or other connections of the browser's own.
    'browser.shell.checkDefaultBrowser': false,
    'app.update.disabledForTesting': true,
    'datareporting.policy.dataSubmissionEnabled': false,
    'network.captive-portal-service.enabled': false,
    'network.connectivity-service.enabled': false,
  },
});
const [page] = await browser.pages();
await page.setViewport({width: Number(width), height: Number(height), deviceScaleFactor: Number(ratio)});

// A WebDriver-style script as one expression; its arguments are JSON values.
const call = (body, args) => `(function () {\n${body}\n}).apply(window, ${JSON.stringify(args)})`;

const operations = {
  open: ({url}) => page.goto(url, {waitUntil: 'load'}).then(() => null),
  script: ({body, args}) => page.evaluate(call(body, args)),
  asyncScript: ({body, args}) =>
    page.evaluate(`new Promise((resolve, reject) => { try { (function () {\n${body}\n}).apply(window, ` +
                  `[...${JSON.stringify(args)}, resolve]); } catch (e) { reject(e); } })`),
  move: ({x, y}) => page.mouse.move(x, y),
  click: ({x, y, count}) => page.mouse.click(x, y, {count}),
  press: async ({x, y}) => {
    await page.mouse.move(x, y);
    await page.mouse.down();
  },
  release: () => page.mouse.up(),
  wheel: async ({x, y, deltaY}) => {
    await page.mouse.move(x, y);
    await page.mouse.wheel({deltaY});
  },
  // WebDriver's key values (Selenium's Keys) go through as they are.
  key: async ({key, shift}) => {
    if (shift) await page.keyboard.down('\uE008');
    await page.keyboard.press(key);
    if (shift) await page.keyboard.up('\uE008');
  },
  keyDown: ({key}) => page.keyboard.down(key),
  keyUp: ({key}) => page.keyboard.up(key),
  screenshot: () => page.screenshot({encoding: 'base64'}),
  quit: () => browser.close().then(() => null),
};

const answer = (message) => process.stdout.write(JSON.stringify(message) + '\n');
answer({value: 'ready'});
for await (const line of readline.createInterface({input: process.stdin})) {
  const request = JSON.parse(line);
  try {
    const value = await operations[request.op](request);
    answer({value: value === undefined ? null : value});
  } catch (error) {
    answer({error: String(error && error.message || error)});
  }
  if (request.op === 'quit') break;
}
await browser.close().catch(() => {});
process.exit(0);
