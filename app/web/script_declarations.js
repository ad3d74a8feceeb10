// Reads a script on standard input and writes its top-level declarations as JSON, in order:
// each {kind, name, start, end, plain}, a function declaration ("function") or a var of one name
// ("var"), with its place in the script's text. A var is plain when what it is set to runs
// nothing as the script runs: an object of constants and functions, made whole wherever it
// stands. make_page.py moves the declarations the page's start-up runs into a script of their
// own. Debian's node-acorn, which emscripten depends on, parses the script.
"use strict";

const acorn = require("acorn");

// Whether evaluating the expression calls, reads or creates nothing but constants, objects,
// arrays and functions: then it means the same earlier in the page as where it stands.
function plain(node) {
  if (!node) return true;
  switch (node.type) {
    case "Literal":
    case "FunctionExpression":
    case "ArrowFunctionExpression":
      return true;
    case "Identifier":
      return node.name === "undefined";
    case "UnaryExpression":
      return plain(node.argument);
    case "ArrayExpression":
      return node.elements.every(plain);
    case "ObjectExpression":
      return node.properties.every(
        (p) => p.type === "Property" && !p.computed && plain(p.value));
    default:
      return false;
  }
}

const chunks = [];
process.stdin.on("data", (chunk) => chunks.push(chunk));
process.stdin.on("end", () => {
  const source = Buffer.concat(chunks).toString("utf8");
  const program = acorn.parse(source, { ecmaVersion: 2022, sourceType: "script" });
  const declarations = [];
  for (const node of program.body) {
    if (node.type === "FunctionDeclaration") {
      declarations.push({ kind: "function", name: node.id.name, start: node.start,
                          end: node.end, plain: true });
    } else if (node.type === "VariableDeclaration" && node.kind === "var" &&
               node.declarations.length === 1 && node.declarations[0].id.type === "Identifier") {
      const declarator = node.declarations[0];
      declarations.push({ kind: "var", name: declarator.id.name, start: node.start,
                          end: node.end, plain: plain(declarator.init) });
    }
  }
  process.stdout.write(JSON.stringify(declarations));
});
