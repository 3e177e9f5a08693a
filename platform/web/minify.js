// Makes the page's scripts and style sheet smaller for the page folder: no comments, no layout, short
// local names. Only what Debian's emscripten already brings (acorn, and the printer and name mangler of
// its copy of terser); nothing is fetched.
// usage: node minify.js js|glue|css SOURCE... OUTPUT
// js joins its sources, in the order given, into one strict function scope: the page's parts share it,
// and the page still fetches one script.
'use strict';
const fs = require('fs');
const path = require('path');

const [kind, ...files] = process.argv.slice(2);
const output = files.pop();
const sources = files.map(file => fs.readFileSync(file, 'utf8'));
const text = kind === 'js' ? `'use strict';\n(function() {\n${sources.join('\n')}\n})();\n` : sources.join('\n');

function minifyScript(code, toplevel) {
  const acorn = require('acorn');
  const terser = require(path.join(process.env.EMSCRIPTEN_ROOT || '/usr/share/emscripten', 'third_party/terser/terser.js'));
  const ast = terser.AST_Node.from_mozilla_ast(acorn.parse(code, { ecmaVersion: 2020 }));
  // The glue's top level is the page's global scope: the page reaches it by Module alone.
  const names = { toplevel, reserved: ['Module'] };
  ast.figure_out_scope();
  ast.compute_char_frequency(names);
  ast.mangle_names(names);
  return ast.print_to_string({ beautify: false }) + '\n';
}

function minifyStyle(css) {
  return css.replace(/\/\*[\s\S]*?\*\//g, '')
    .replace(/\s+/g, ' ')
    .replace(/\s*([{}:;,>])\s*/g, '$1')
    .replace(/;}/g, '}')
    .trim() + '\n';
}

const result = kind === 'css' ? minifyStyle(text) : minifyScript(text, kind === 'glue');
fs.writeFileSync(output, result);
