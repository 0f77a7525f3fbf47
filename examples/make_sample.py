#!/usr/bin/env python3
"""Writes the bundled sample test BIOLOGY (index, heading and section files)
in the program's file formats. Run from anywhere; the files land beside
this script. Standard library only."""

import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
BASE = os.path.join(HERE, "BIOLOGY")

ESSAY, MULT, MATCH, TF, IDENT, GROUP = range(6)
GROUP_MARK = "[~ANSWER~]"


def enc(text):
    return text.encode("cp1252")


def field(data, width):
    """Fixed-width zero-padded field; cut without a zero when too long."""
    return data[:width].ljust(width, b"\0")


def lines(rows):
    return b"".join(enc(str(r)) + b"\r\n" for r in rows)


# Section files: one fixed group of lines per question.

def essay_rows(qs):
    return [x for q, a in qs for x in (q, a)]


def mult_rows(qs):
    return [x for q, choices, correct in qs for x in [q, *choices, correct]]


def match_rows(qs):
    return [x for left, right, seed in qs for x in (left, right, seed)]


def tf_rows(qs):
    return [x for s, truth in qs for x in (s, "1" if truth else "0")]


def group_rows(groups):
    rows = []
    for choices, members in groups:
        rows += [GROUP_MARK, *choices, 0]
        for q, correct in members:
            rows += [q, "", "", "", "", "", correct]
    return rows


ESSAY_QS = [
    ("Compare {!b!}mitosis{!e!} and {!b!}meiosis{!e!}. Give two ways in which they differ "
     "and explain why each matters for the organism.",
     "Mitosis gives two identical diploid cells (growth, repair); meiosis gives four "
     "genetically different haploid gametes (sexual reproduction, variation)."),
    ("Explain how Mendel's peas ({!e!}{!i!}Pisum sativum{!e!}) showed that traits are passed on "
     "in discrete units.{!e!}{!n!}Use the terms {!i!}dominant{!e!} and {!i!}recessive{!e!}.",
     "Crossing true-breeding tall and short plants gave all tall F1; the F1 selfed gave "
     "about 3 tall : 1 short, so the short factor was hidden, not lost."),
    ("Describe what happens to the energy in a food chain from producers to tertiary "
     "consumers, and why food chains rarely have more than four or five links.",
     "Only about 10% of the energy passes to each level; the rest is lost as heat "
     "in respiration, so too little is left for higher levels."),
]

MULT_QS = [
    ("Which organelle is the site of aerobic respiration?",
     ["Ribosome", "Mitochondrion", "Golgi apparatus", "Nucleus", "Vacuole"], 1),
    ("Photosynthesis takes in CO{!e!}{!s!}2{!e!} and H{!e!}{!s!}2{!e!}O. Which gas does it give off?",
     ["Nitrogen", "Carbon dioxide", "Oxygen", "Methane", "Hydrogen"], 2),
    ("Which structure is found in plant cells but {!b!}not{!e!} in animal cells?",
     ["Cell membrane", "Cytoplasm", "Ribosome", "Cell wall", "Mitochondrion"], 3),
    ("A heterozygous tall pea plant (Tt) is crossed with a short plant (tt). "
     "What fraction of the offspring is expected to be short?",
     ["None", "One quarter", "One half", "Three quarters", "All"], 2),
    ("In DNA, adenine always pairs with",
     ["thymine", "guanine", "cytosine", "uracil", "adenine"], 0),
    ("An organism that makes its own food from sunlight is a",
     ["decomposer", "consumer", "parasite", "scavenger", "producer"], 4),
]

MATCH_QS = [
    ("Nucleus", "Holds the cell's DNA", 24613),
    ("Chloroplast", "Carries out photosynthesis", 24613),
    ("Ribosome", "Builds proteins", -12345),
    ("Cell membrane", "Controls what enters and leaves the cell", 3071),
    ("Vacuole", "Stores water and wastes", 17),
    ("Lysosome", "Breaks down worn-out cell parts", 30999),
]

TF_QS = [
    ("All living things are made of one or more cells.", True),
    ("Red blood cells in humans have a nucleus.", False),
    ("A gene is a section of DNA that codes for a protein.", True),
    ("Gregor Mendel, Darwin's prot\u00e9g\u00e9, discovered DNA.", False),
    ("Decomposers return nutrients to the soil.", True),
    ("The 10{!e!}{!p!}th{!e!} trophic level is common in ocean food chains.", False),
]

IDENT_QS = [
    ("The process by which water moves across a membrane from a dilute to a "
     "concentrated solution.", "Osmosis"),
    ("The {!u!}physical appearance{!e!} of an organism, produced by its genes "
     "and its environment.", "Phenotype"),
    ("The community of organisms in an area together with their non-living "
     "surroundings.", "Ecosystem"),
    ("The molecule that carries genetic information in almost every organism.",
     "DNA (deoxyribonucleic acid)"),
    ("Name the scientist who bred pea plants in a monastery garden in Brno.",
     "Gregor Mendel"),
]

GROUP_QS = [
    (["Producer", "Primary consumer", "Secondary consumer", "Decomposer", "Parasite"],
     [("Grass in a meadow", 0),
      ("A rabbit that eats the grass", 1),
      ("A fox that eats the rabbit", 2),
      ("A fungus growing on a fallen log", 3)]),
    (["Mutualism", "Commensalism", "Parasitism", "Predation", "Competition"],
     [("Bees gather nectar and pollinate the flowers they visit.", 0),
      ("A tapeworm lives in the gut of a dog.", 2),
      ("Two species of birds feed on the same seeds.", 4)]),
]

SECTIONS = [
    (ESSAY, "Cells and Heredity: Essay", essay_rows(ESSAY_QS), len(ESSAY_QS)),
    (MULT, "Cell Biology and Genetics", mult_rows(MULT_QS), len(MULT_QS)),
    (MATCH, "Parts of the Cell", match_rows(MATCH_QS), len(MATCH_QS)),
    (TF, "Cells, Genes and Ecosystems", tf_rows(TF_QS), len(TF_QS)),
    (IDENT, "Key Terms", essay_rows(IDENT_QS), len(IDENT_QS)),
    (GROUP, "Ecology: Roles and Relationships", group_rows(GROUP_QS),
     sum(1 + len(m) for _, m in GROUP_QS)),
]

TITLE = "Biology Unit 3: Cells, Genetics and Ecology"

INSTRUCTIONS = [
    "ESSAY -- Write your answer(s) to the following question(s) in the space provided.",
    "MULTIPLE CHOICE -- Write the letter of your choice on the blank line.",
    "MATCHING -- Select the letter from the right column that best matches the number in the left column.",
    "TRUE/FALSE -- Indicate whether each statement is True or False.",
    "IDENTIFICATION -- Write a brief answer to the following questions(s) in the space provided.",
    "GROUP ANSWER -- Write the letter of your choice from the answers above the question.",
]


def archive_string(text):
    data = enc(text)
    if len(data) <= 254:
        return bytes([len(data)]) + data
    return b"\xff" + struct.pack("<H", len(data)) + data


def logfont(face, height, weight, pitch_and_family):
    # height, width, escapement, orientation, weight; eight bytes; face name
    return (struct.pack("<5h", height, 0, 0, 0, weight)
            + bytes([0, 0, 0, 0, 0, 0, 0, pitch_and_family])
            + field(enc(face), 32))


def heading_file():
    out = b"".join(archive_string(s) for s in INSTRUCTIONS)
    out += archive_string("Mrs. H\u00e9l\u00e8ne Carter")
    out += archive_string("Biology 10, Period 2")
    out += struct.pack("<3h", 5, 12, 3)          # margin, essay space, ident space
    out += logfont("Times New Roman", -42, 400, 0x12)
    out += struct.pack("<3h", 1, 1, 0)          # section titles, std heading, output type
    out += logfont("Arial", -42, 700, 0x22)
    out += struct.pack("<h", 0)                 # one answer per line
    out += b"".join(archive_string(s) for s in ("Name", "Student No.", "Date"))
    out += struct.pack("<h", 0)                 # number consecutively
    return out


def index_file():
    out = field(enc(TITLE), 52)
    for i, (kind, title, _, count) in enumerate(SECTIONS, start=1):
        out += struct.pack("<hh", kind, count)
        out += field(enc(title), 51)
        out += field(enc(".%03d" % i), 5)
    return out


def main():
    for i, (_, _, rows, _) in enumerate(SECTIONS, start=1):
        with open(BASE + ".%03d" % i, "wb") as f:
            f.write(lines(rows))
    with open(BASE + ".hed", "wb") as f:
        f.write(heading_file())
    with open(BASE + ".idx", "wb") as f:
        f.write(index_file())


if __name__ == "__main__":
    main()
