#!/usr/bin/env node
// Compares the game's BigNumber (C++) with break_infinity.js on one workload.
//
//   node compare.js [--cpp PATH] [--n ROWS] [--seed SEED] [--seconds S] [--reps R] [--workload FILE]
//
// The workload goes to a temporary file unless --workload names one to keep.
// 1. Generates N operand rows from a fixed seed and writes them to the workload file: per row two
//    amounts in the game's normal form (mantissa and thousand-groups, 0 to 50 groups, the second 0 to 3
//    groups below the first or, one time in four, above it) and a price factor in [0.5, 2.5).
// 2. Runs the C++ side (bench_bignumber_vs_breakinfinity, Google Benchmark) over that file.
// 3. Runs the same operations with break_infinity.js over the same file, in this process.
// 4. Prints operations per second of both, the ratio and the target, and checks that both sides
//    format every amount alike.
//
// The operations, each one pass over all rows, every result kept:
//   add            a + b                         a.add(b)
//   times          a × b                         a.mul(b)
//   times_factor   a × factor                    a.mul(factor)
//   compare        a >= b                        a.gte(b)
//   ToRoundString  3 significant figures and the suffix of the shipped units table ("1.23K",
//                  "12.3M", "123B"); break_infinity.js has no suffix notation, so the JS side
//                  formats from the Decimal's mantissa and exponent with toFixed, as a game on
//                  break_infinity.js would.
// Both sides report the median of R repetitions of at least S seconds each.
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const { spawnSync } = require('child_process');
const Decimal = require('break_infinity.js').default || require('break_infinity.js');

const here = __dirname;
const root = path.resolve(here, '..', '..');

function parseArgs(argv) {
  const opts = {
    cpp: process.env.ZR_BENCH_BIN || path.join(root, 'build', 'bench_bignumber_vs_breakinfinity'),
    n: 4096,
    seed: 20261223,
    seconds: 0.5,
    reps: 5,
    workload: '',
  };
  for (let i = 2; i < argv.length; i++) {
    const key = argv[i].replace(/^--/, '');
    const value = argv[i + 1];
    if (!(key in opts) || value === undefined) {
      console.error(`unknown or incomplete option ${argv[i]}`);
      process.exit(2);
    }
    opts[key] = typeof opts[key] === 'number' ? Number(value) : value;
    i++;
  }
  return opts;
}

// mulberry32: 32-bit state, exact doubles in [0, 1).
function generator(seed) {
  let s = seed >>> 0;
  return () => {
    s = (s + 0x6d2b79f5) >>> 0;
    let t = s;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

// Normal form: a mantissa of at most 1 000 000, and at least 1000 unless there are no groups.
function writeWorkload(file, n, seed) {
  const r = generator(seed);
  const mantissa = (units) => (units === 0 ? r() * 1e6 : 1000 + r() * (1e6 - 1000));
  const lines = [`# big-number workload: seed ${seed}, ${n} rows of "a_mantissa a_units b_mantissa b_units factor"`];
  for (let i = 0; i < n; i++) {
    let au = Math.floor(r() * 51);
    let bu = Math.max(0, au - Math.floor(r() * 4));
    if (r() < 0.25) [au, bu] = [bu, au];
    const am = mantissa(au);
    const bm = mantissa(bu);
    const f = 0.5 + r() * 2;
    lines.push(`${am} ${au} ${bm} ${bu} ${f}`);
  }
  fs.writeFileSync(file, lines.join('\n') + '\n');
}

function readWorkload(file) {
  const rows = [];
  for (const line of fs.readFileSync(file, 'utf8').split('\n')) {
    if (!line || line.startsWith('#')) continue;
    const [am, au, bm, bu, f] = line.split(' ').map(Number);
    rows.push({ a: Decimal.fromMantissaExponent(am, 3 * au), b: Decimal.fromMantissaExponent(bm, 3 * bu), f });
  }
  return rows;
}

// Suffix k of the shipped units table is the suffix of 1000^(k+1).
function readSuffixes() {
  const text = fs.readFileSync(path.join(root, 'assets', 'refdata', 'units.txt'), 'utf8');
  const suffixes = [];
  const lines = text.split('\n').filter((l) => l.length > 0);
  const header = lines[1].split('\t').map((s) => s.trim());
  const id = header.indexOf('UnitsID');
  const part = header.indexOf('Part');
  for (const line of lines.slice(2)) {
    const cells = line.split('\t').map((s) => s.trim());
    if (cells.length < 2) continue;
    suffixes[Number(cells[id])] = cells[part];
  }
  return suffixes;
}

function makeRoundString(suffixes) {
  const rows = suffixes.length;
  return (d) => {
    let groups = 0;
    let m = d.toNumber();
    if (d.exponent >= 3) {
      groups = Math.floor(d.exponent / 3);
      m = d.mantissa * Math.pow(10, d.exponent - 3 * groups);
    }
    const text = m < 10 ? m.toFixed(2) : m < 100 ? m.toFixed(1) : m.toFixed(0);
    return groups >= 1 && groups < rows ? text + suffixes[groups - 1] : text;
  };
}

function measure(rows, op, seconds, reps) {
  const now = () => Number(process.hrtime.bigint()) / 1e9;
  let sink = 0;
  const pass = () => {
    for (let i = 0; i < rows.length; i++) sink += op(rows[i]);
  };
  const warmEnd = now() + Math.min(0.3, seconds);
  while (now() < warmEnd) pass();
  const rates = [];
  for (let rep = 0; rep < reps; rep++) {
    let passes = 0;
    const start = now();
    let elapsed = 0;
    do {
      pass();
      passes++;
      elapsed = now() - start;
    } while (elapsed < seconds);
    rates.push((passes * rows.length) / elapsed);
  }
  rates.sort((x, y) => x - y);
  if (Number.isNaN(sink)) console.error('(sink)');
  return rates[Math.floor(rates.length / 2)];
}

function runCpp(opts, workload, stringsFile, jsonFile) {
  if (!fs.existsSync(opts.cpp)) {
    console.error(`no C++ benchmark at ${opts.cpp}: build the target bench_bignumber_vs_breakinfinity, or pass --cpp`);
    process.exit(1);
  }
  const args = [
    `--workload=${workload}`,
    `--strings-out=${stringsFile}`,
    `--benchmark_min_time=${opts.seconds}`,
    `--benchmark_repetitions=${opts.reps}`,
    '--benchmark_report_aggregates_only=true',
    `--benchmark_out=${jsonFile}`,
    '--benchmark_out_format=json',
  ];
  const run = spawnSync(opts.cpp, args, { encoding: 'utf8' });
  if (run.status !== 0) {
    console.error(run.stdout, run.stderr);
    console.error(`the C++ benchmark failed (exit ${run.status})`);
    process.exit(1);
  }
  const report = JSON.parse(fs.readFileSync(jsonFile, 'utf8'));
  const rates = {};
  for (const b of report.benchmarks) {
    if (b.aggregate_name === 'median') rates[b.run_name] = b.items_per_second;
  }
  return { rates, context: report.context };
}

function main() {
  const opts = parseArgs(process.argv);
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'zr-bignumber-'));
  const workload = opts.workload || path.join(dir, 'workload.txt');
  writeWorkload(workload, opts.n, opts.seed);

  const cpp = runCpp(opts, workload, path.join(dir, 'cpp-strings.txt'), path.join(dir, 'cpp.json'));

  const rows = readWorkload(workload);
  const roundString = makeRoundString(readSuffixes());
  const ops = [
    ['add', (r) => r.a.add(r.b).mantissa, 5],
    ['times', (r) => r.a.mul(r.b).mantissa, null],
    ['times_factor', (r) => r.a.mul(r.f).mantissa, null],
    ['compare', (r) => (r.a.gte(r.b) ? 1 : 0), 5],
    ['ToRoundString', (r) => roundString(r.a).length, 2],
  ];

  const cppStrings = fs.readFileSync(path.join(dir, 'cpp-strings.txt'), 'utf8').split('\n');
  const differ = [];
  rows.forEach((r, i) => {
    const js = roundString(r.a);
    if (js !== cppStrings[i]) differ.push(`row ${i}: C++ ${cppStrings[i]}  JS ${js}`);
  });

  console.log(`workload: ${opts.workload || 'a temporary file'} (${rows.length} rows, seed ${opts.seed})`);
  console.log(`C++: ${opts.cpp} (${cpp.context.num_cpus} CPUs at ${cpp.context.mhz_per_cpu} MHz)`);
  console.log(`JS: node ${process.version}, break_infinity.js ${require('break_infinity.js/package.json').version}`);
  console.log(`median of ${opts.reps} runs of at least ${opts.seconds} s each\n`);
  const pad = (s, n) => String(s).padStart(n);
  const fmt = (x) => Math.round(x).toLocaleString('en-US');
  console.log(`${'operation'.padEnd(15)}${pad('BigNumber ops/s', 18)}${pad('break_infinity ops/s', 22)}${pad('ratio', 9)}  target`);
  let missed = 0;
  for (const [name, op, target] of ops) {
    const js = measure(rows, op, opts.seconds, opts.reps);
    const c = cpp.rates[name];
    const ratio = c / js;
    let verdict = '';
    if (target) {
      verdict = ratio >= target ? `>= ${target}x met` : `>= ${target}x MISSED`;
      if (ratio < target) missed++;
    }
    console.log(`${name.padEnd(15)}${pad(fmt(c), 18)}${pad(fmt(js), 22)}${pad(ratio.toFixed(1) + 'x', 9)}  ${verdict}`);
  }
  console.log(`\nToRoundString: ${rows.length - differ.length} of ${rows.length} amounts format alike on both sides`);
  for (const line of differ.slice(0, 5)) console.log(`  ${line}`);
  if (missed) console.log(`${missed} target(s) missed`);
  fs.rmSync(dir, { recursive: true, force: true });
}

main();
