// page.js: loading the program and what the player is told while it loads or when it cannot; and
// starting the page. Last in build order: what runs at once needs every part declared before it.

var stopped = false;

function $(id) { return document.getElementById(id); }

function showMessage(text) {
  var box = $('message');
  // Told before the body is parsed: shown once it is.
  if (!box) {
    document.addEventListener('DOMContentLoaded', function() { showMessage(text); });
    return;
  }
  box.textContent = text;
  box.hidden = false;
}

// Something the player must be told: the program could not load, or stopped. The first cause found
// stays: what fails after it (an aborted fetch, say) follows from it.
var fatalShown = false;
function fatal(text) {
  if (fatalShown) return;
  fatalShown = true;
  stopped = true;
  useFonts();
  showMessage(text);
  var loading = $('loading');
  if (loading) loading.hidden = true;
  else document.addEventListener('DOMContentLoaded', function() { $('loading').hidden = true; });
}

// The Japanese faces page.css names cost a font look-up each in a layout: they come after the first frame.
function useFonts() { document.documentElement.classList.add('fonts'); }

function ended() {
  stopped = true;
  showMessage('ゲームは終了しました。ページを再読み込みすると、また遊べます。');
}

// The program is fetched and compiled here, so a missing or damaged file gets a message of its own.
// Compiling starts at once, while the rest of the page still loads; instantiating waits for nuberapo.js.
// The mode and credentials of the page's preload (no crossorigin), so that this fetch takes it up; the
// file is the page's own, so the response can still be read.
var url = 'nuberapo.wasm';
// A server that takes the request and never answers would leave the page loading for good.
var ANSWER_SECONDS = 30;
var abort = window.AbortController ? new AbortController() : null;
var answerLimit = setTimeout(function() {
  fatal('ゲームを読み込めませんでした。' + url + ' を頼んでから ' + ANSWER_SECONDS + ' 秒たっても、サーバーから' +
        '答えがありません。ネットワークを確かめて、ページを再読み込みしてください。');
  if (abort) abort.abort();
}, ANSWER_SECONDS * 1000);
var compiled = fetch(url, {mode: 'no-cors', credentials: 'include', signal: abort ? abort.signal : undefined}).then(function(response) {
  clearTimeout(answerLimit);
  if (!response.ok) throw new Error(url + ' がサーバーから届きませんでした（HTTP ' + response.status + ' ' + response.statusText + '）。');
  var type = response.headers.get('Content-Type') || '';
  if (WebAssembly.compileStreaming && type.indexOf('application/wasm') === 0) return WebAssembly.compileStreaming(response);
  return response.arrayBuffer().then(function(bytes) { return WebAssembly.compile(bytes); });
});
compiled.catch(function() {});  // reported once nuberapo.js asks for it
// Some engines reject the compile with a message that does not name the policy; the report does.
var policyForbidsWasm = false;
var policyForbidsFetch = false;
document.addEventListener('securitypolicyviolation', function(event) {
  if (/wasm-eval|^eval$/.test(event.blockedURI)) policyForbidsWasm = true;
  if (/^connect-src|^default-src/.test(event.effectiveDirective || event.violatedDirective || '') &&
      event.blockedURI.indexOf(url) >= 0) policyForbidsFetch = true;
});
var wasmAsked = false;

// The program may arrive before the page's body is parsed: its windows wait for start().
var bodyParsed;
var bodyReady = new Promise(function(resolve) { bodyParsed = resolve; });

function instantiateWasm(imports, done) {
  wasmAsked = true;
  Promise.all([compiled, bodyReady]).then(function(ready) {
    var module = ready[0];
    return WebAssembly.instantiate(module, imports).then(function(instance) { return [instance, module]; });
  }).then(function(result) {
    done(result[0], result[1]);
  }, function(error) {
    var text = String(error && error.message || error);
    if (policyForbidsWasm || /Content.Security.Policy|\bCSP\b|unsafe-eval/i.test(text))
      text = 'このページの Content-Security-Policy が WebAssembly のコンパイルを許していません。script-src に ' +
             '\'wasm-unsafe-eval\' を加えてください（' + text + '）。';
    else if (location.protocol === 'file:')
      text = 'ファイルとして開いたページ（file://）からは ' + url + ' を読み込めません。フォルダーをウェブサーバーで' +
             '配信し、そのアドレスを開いてください（ソースツリーでは scripts/play_web.sh、フォルダーの中では ' +
             'python3 -m http.server で配信できます）。';
    else if (policyForbidsFetch)
      text = 'このページの Content-Security-Policy が ' + url + ' を読み込むことを許していません。connect-src に ' +
             '\'self\' を加えてください（' + text + '）。';
    // An opaque origin (a sandbox without allow-same-origin) may fetch nothing from the page's server.
    else if (window.origin === 'null')
      text = 'このページは、元のオリジンを持たない sandbox（iframe の sandbox 属性か Content-Security-Policy の sandbox）の' +
             '中で開かれているため、' + url + ' を読み込めません。sandbox に allow-same-origin を加えるか、ページを直接' +
             '開いてください（' + text + '）。';
    else if (error instanceof WebAssembly.CompileError || error instanceof WebAssembly.LinkError)
      text = url + ' が壊れているか途中までしか届いていないため、起動できません（' + text + '）。';
    else if (error instanceof TypeError)
      text = url + ' がサーバーから届きませんでした（' + text + '）。';
    fatal('ゲームを読み込めませんでした。' + text);
  });
  return {};
}

window.Module = {
  page: {createWindow: createWindow, destroyWindow: destroyWindow, setCaption: setCaption, present: present,
         setVisible: setVisible, setClientSize: setClientSize, createControl: createControl,
         destroyControl: destroyControl, focusControl: focusControl, setControlBounds: setControlBounds,
         measureControl: measureControl,
         fatal: fatal, ended: ended},
  instantiateWasm: instantiateWasm,
  onAbort: function(what) {
    if (!stopped) fatal('ゲームが止まりました。' + (what ? String(what) : ''));
  },
  printErr: function(text) { console.warn(text); }
};

function start() {
  setUpTouch();
  layout();
  bodyParsed();
}

// "読み込み中…" only where loading takes a while: laying it out (its font fallback) would otherwise come
// first on the way to the first frame.
setTimeout(function() {
  var loading = $('loading');
  if (loading && firstFrame && !stopped) loading.hidden = false;
}, 500);
watchFramePress();
watchRatio();
window.addEventListener('keydown', keyDown, true);
window.addEventListener('resize', layout);
// The program's script, once Module is ready for it (the page preloads it meanwhile). Its handler
// is set here, not in the page, so that a policy without 'unsafe-inline' still shows the message.
var program = document.createElement('script');
program.addEventListener('error', function() {
  fatal('ゲームを読み込めませんでした。nuberapo.js が見つからないか、サーバーから届きませんでした。');
});
// A script that arrives but cannot run (cut short, damaged) still loads: it just never asks for the program.
var programError = '';
window.addEventListener('error', function(event) {
  if (/nuberapo\.js$/.test(event.filename || '')) programError = String(event.message || '');
});
program.addEventListener('load', function() {
  if (!wasmAsked) fatal('ゲームを読み込めませんでした。nuberapo.js が壊れているか途中までしか届いていないため、' +
                        '起動できません' + (programError ? '（' + programError + '）' : '') + '。');
});
try {
  program.src = 'nuberapo.js';
} catch (error) {
  // Trusted Types accept no plain address for a script.
  fatal('ゲームを読み込めませんでした。このページの Content-Security-Policy の require-trusted-types-for \'script\' が、' +
        'nuberapo.js を読み込ませません（' + String(error && error.message || error) + '）。');
}
if (!fatalShown) document.head.appendChild(program);
// The page's own message for a page.js that never ran (see page.css) gives way to this script's.
document.documentElement.classList.add('page-js');
if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', start);
else start();
