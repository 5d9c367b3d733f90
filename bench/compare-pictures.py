#!/usr/bin/python3
"""Compares two pictures of the same frame: prints the share of pixels whose colour
differs by more than a tolerance on any channel, and the largest difference.
Exit 1 when that share is above the allowed one.

  bench/compare-pictures.py BEFORE.png AFTER.png [--tolerance 24] [--allowed 0.005]
"""
import argparse
import sys

from PIL import Image, ImageChops

parser = argparse.ArgumentParser()
parser.add_argument("before")
parser.add_argument("after")
parser.add_argument("--tolerance", type=int, default=24, help="per channel, out of 255")
parser.add_argument("--allowed", type=float, default=0.005, help="share of pixels allowed over the tolerance")
parser.add_argument("--diff", help="write the difference picture here")
args = parser.parse_args()

before = Image.open(args.before).convert("RGB")
after = Image.open(args.after).convert("RGB")
if before.size != after.size:
    print(f"sizes differ: {before.size} and {after.size}")
    sys.exit(1)
diff = ImageChops.difference(before, after)
if args.diff:
    diff.save(args.diff)
pixels = before.size[0] * before.size[1]
over = 0
largest = 0
for r, g, b in diff.getdata():
    worst = max(r, g, b)
    largest = max(largest, worst)
    if worst > args.tolerance:
        over += 1
share = over / pixels
print(f"{share * 100:.3f}% of pixels differ by more than {args.tolerance}/255 (largest {largest}/255)")
sys.exit(0 if share <= args.allowed else 1)
