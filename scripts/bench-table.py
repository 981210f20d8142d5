#!/usr/bin/env python3
# The table of scripts/bench --table: reads the benchmark runs and callgrind counts in the folder
# it is given and prints each wait a person sees beside its goal. A time is judged against its
# goal only when the machine's load stayed below 2; instruction counts are judged at any load.
import json
import os
import sys

out, commit, before, after = sys.argv[1], sys.argv[2], float(sys.argv[3]), float(sys.argv[4])
load = max(before, after)


def medians(name):
    found = {}
    path = os.path.join(out, name + ".json")
    if not os.path.exists(path):
        return found
    for b in json.load(open(path))["benchmarks"]:
        if b.get("aggregate_name") == "median" and "error_occurred" not in b:
            found[b["run_name"]] = b
    return found


def instructions(name):
    path = os.path.join(out, name + ".callgrind")
    if not os.path.exists(path):
        return None
    run = json.load(open(os.path.join(out, name + ".run.json")))
    iterations = max(1, sum(b["iterations"] for b in run["benchmarks"]))
    total = 0
    for line in open(path):
        if line.startswith("summary:") or line.startswith("totals:"):
            total = int(line.split()[1])
    return total // iterations


def seconds(b):
    return b["real_time"] * {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[b["time_unit"]]


def verdict(ok, timed=True):
    if timed and load >= 2:
        return f"not judged (load {load:.1f})"
    return "met" if ok else "NOT met"


def duration(value):
    if value is None:
        return "-"
    return f"{value * 1e3:,.0f} ms" if value < 10 else f"{value:,.1f} s"


def count(value):
    if value is None:
        return "-"
    return f"{value / 1e9:.2f} G" if value >= 1e9 else f"{value / 1e6:.0f} M"


rows = []

# Printing: the peer took 12.8 s from the RTF file of 400 chapters to its PDF on a quiet machine;
# the goal is a tenth of that from the file to the PDF, and at ten times the chapters ten times the
# time. The job alone (the document read and laid out before) is given beside it, with its
# instructions.
printed = medians("print")
for chapters, goal in ((400, 1.28), (4000, 12.8)):
    whole = printed.get(f"BM_PrintHeadingDocumentToPdf/chapters:{chapters}/whole:1/iterations:1")
    job = printed.get(f"BM_PrintHeadingDocumentToPdf/chapters:{chapters}/whole:0/iterations:1")
    n = instructions(f"print{chapters}")
    if whole is None or job is None:
        rows.append((f"print {chapters} chapters to PDF", "-", count(n), f"<= {duration(goal)}", "no figure"))
        continue
    t = seconds(whole)
    rows.append((f"print {chapters} chapters ({job.get('pages', 0):.0f} pages, {job.get('bytes', 0) / 1e6:.1f} MB) "
                 "from the file to PDF; the job alone", f"{duration(t)}; {duration(seconds(job))}",
                 f"job {count(n)}", f"<= {duration(goal)} from the file", verdict(t <= goal)))

painted = medians("paint")
counts = {}
if os.path.exists(os.path.join(out, "paintcount.json")):
    for b in json.load(open(os.path.join(out, "paintcount.json")))["benchmarks"]:
        if "error_occurred" not in b:
            counts[b["name"].split("/")[1]] = (b.get("instructions"), b.get("linker_instructions"))
for pages400, xvfb, label, goal in ((1, 0, "403-page RTF, offscreen", 0.250), (1, 1, "403-page RTF, Xvfb", 0.300),
                                     (0, 0, "one paragraph, offscreen", None), (0, 1, "one paragraph, Xvfb", 0.200)):
    b = painted.get(f"BM_FirstPaintedWindow/pages400:{pages400}/xvfb:{xvfb}/iterations:5/real_time")
    total, linker = counts.get(f"pages400:{pages400}", (None, None)) if not xvfb else (None, None)
    n = count(total) + (f" ({count(linker)} in the linker)" if linker else "")
    t = seconds(b) if b else None
    if goal is None:
        rows.append((f"start to first paint, {label}", duration(t), n, "<= 150 M instructions",
                     verdict(total is not None and total <= 150e6, timed=False)))
    else:
        rows.append((f"start to first paint, {label}", duration(t), n, f"<= {duration(goal)}",
                     verdict(t <= goal) if t else "no figure"))

loaded = medians("docx")
docx = loaded.get("BM_LoadGeneratedDocx/chapters:5680")
rtf = loaded.get("BM_LoadSameDocumentAsRtf/chapters:5680")
di, ri = instructions("docx"), instructions("rtf")
if docx and rtf:
    ratio = seconds(docx) / seconds(rtf)
    by_count = f"{count(di)} / {count(ri)} = {di / ri:.2f} x" if di and ri else "-"
    rows.append((f"read DOCX against RTF, {docx.get('pages', 0):.0f} pages",
                 f"{duration(seconds(docx))} / {duration(seconds(rtf))} = {ratio:.2f} x", by_count,
                 "<= 1.5 x in both", f"time {verdict(ratio <= 1.5)}, instructions "
                 + verdict(di is not None and ri is not None and di <= 1.5 * ri, timed=False)))

print(f"commit {commit}, load {before:.2f} before and {after:.2f} after the timed runs")
print()
print("| job | time (median of 3) | instructions | goal | verdict |")
print("|---|---|---|---|---|")
for row in rows:
    print("| " + " | ".join(row) + " |")
if load >= 2:
    print()
    print(f"Times taken at a load of {load:.1f}: a time goal is judged only below a load of 2.")
