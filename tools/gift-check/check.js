// Parses a GIFT file with gift-pegjs, an independent parser, and prints the
// questions it found as JSON: type, title, stem and answers. Exit status 1
// when the file does not parse.
"use strict";
const fs = require("fs");
const { parse } = require("gift-pegjs");

const path = process.argv[2];
if (!path) {
  console.error("usage: node check.js FILE.gift");
  process.exit(2);
}
let questions;
try {
  questions = parse(fs.readFileSync(path, "utf8"));
} catch (e) {
  const where = e.location ? ` at line ${e.location.start.line}, column ${e.location.start.column}` : "";
  console.error(`gift-pegjs: ${e.message}${where}`);
  process.exit(1);
}
const text = (t) => (t && typeof t === "object" ? t.text : t) ?? null;
console.log(JSON.stringify(questions.map((q) => ({
  type: q.type,
  title: q.title ?? null,
  stem: q.stem ? q.stem.text : null,
  format: q.stem ? q.stem.format : null,
  isTrue: q.isTrue ?? null,
  choices: (q.choices || []).map((c) => ({ correct: c.isCorrect, text: text(c.text) })),
  pairs: (q.matchPairs || []).map((p) => ({ left: text(p.subquestion), right: p.subanswer })),
  feedback: text(q.globalFeedback),
})), null, 1));
