"""The shipped component table (tools/gen_propa/components.csv) as the reference scripts read
it: COMP[name][field], each figure rounded to the single precision the database stores."""
import csv
import os
import struct


def f32(v):
    return struct.unpack("f", struct.pack("f", float(v)))[0]


FIELDS = ("MW TFP TBP TC PC VC ZC Acc LDenStd LDen TDen DIPM CpA CpB CpC CpD CpE ViscType ViscA "
          "ViscB ViscC ViscD HVap HFor GFor AntA AntB AntC AntD AntE AntTMin AntTMax").split()
TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools",
                     "gen_propa", "components.csv")
COMP = {}
for row in csv.reader(l for l in open(TABLE) if not l.startswith("#")):
    if len(row) < 10 or row[0] == "Name":
        continue
    COMP[row[0]] = {k: f32(v) for k, v in zip(FIELDS, row[3:])}
