#!/usr/bin/env python3
"""Writes examples/SAISON.DAT, the results of one season of a game club.

Twenty club evenings with six tables each give 120 games of 3 to 6 players
among 36 members and four guests who come once or twice. Every member has a
hidden skill and a habit of coming; the points of a game follow from the
players' skills, the game's scoring and some luck.

The output is the same on every machine and every Python 3: the random
numbers come from a small integer generator of our own (not from the
random module, whose methods have changed between versions), and only
integer and exactly representable arithmetic decides anything.

Usage: tools/make_season.py [OUTPUT]   (default: examples/SAISON.DAT)
"""

import datetime
import os
import sys

MASK64 = (1 << 64) - 1


class SplitMix64:
    """A tiny deterministic generator; plenty for made-up results."""

    def __init__(self, seed):
        self.state = seed & MASK64

    def next64(self):
        self.state = (self.state + 0x9E3779B97F4A7C15) & MASK64
        z = self.state
        z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & MASK64
        z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & MASK64
        return z ^ (z >> 31)

    def below(self, n):
        """An integer in 0 .. n-1 (n is small, so the bias is nil)."""
        return self.next64() % n

    def between(self, low, high):
        return low + self.below(high - low + 1)

    def unit(self):
        """A float in [0, 1), exact: 53 random bits."""
        return (self.next64() >> 11) / float(1 << 53)

    def bell(self):
        """Roughly normal with mean 0 and spread 1: a sum of four uniforms."""
        return (self.unit() + self.unit() + self.unit() + self.unit() - 2.0) * 1.7320508

    def shuffle(self, items):
        for i in range(len(items) - 1, 0, -1):
            j = self.below(i + 1)
            items[i], items[j] = items[j], items[i]


# Members: name, skill (0 is average), chance to come on an evening.
MEMBERS = [
    ("Jürgen Müller", 0.9, 0.95),
    ("Björn Schäfer", 0.4, 0.85),
    ("Änne Köhler", 1.2, 0.80),
    ("Ömer Öztürk", 0.2, 0.75),
    ("Uwe Übelhör", -0.6, 0.70),
    ("Gisela Groß", 0.7, 0.90),
    ("Karl-Heinz Weiß", -0.2, 0.85),
    ("Sören Voß", 0.0, 0.60),
    ("Dörte Strauß", 0.5, 0.70),
    ("Hans-Jürgen Böhm", -0.9, 0.65),
    ("Käthe Schütz", 0.3, 0.80),
    ("Günter Fuß", -0.3, 0.75),
    ("Jörg Hübner", 1.0, 0.55),
    ("Bärbel Krämer", -0.1, 0.85),
    ("Ülkü Yilmaz", 0.6, 0.45),
    ("Annemarie Jäger", -0.5, 0.60),
    ("Friedhelm Mößner", 0.1, 0.70),
    ("Renate Süß", -0.4, 0.80),
    ("Matthias Löffler", 0.8, 0.65),
    ("Helga Bäcker", -0.7, 0.50),
    ("Stefan Brückner", 0.4, 0.75),
    ("Sabine Wöhler", 0.0, 0.70),
    ("Thomas Schröder", -0.2, 0.60),
    ("Ursula Grün", 0.3, 0.55),
    ("Michael Kühn", 1.4, 0.40),
    ("Petra Mählmann", -0.3, 0.65),
    ("Andreas Nußbaum", 0.2, 0.50),
    ("Claudia Rößler", 0.6, 0.60),
    ("Wolfgang Dürr", -1.0, 0.55),
    ("Monika Jürgens", 0.1, 0.45),
    ("Frank Östreicher", -0.4, 0.35),
    ("Heike Blümel", 0.5, 0.40),
    ("Ralf Überschär", 0.0, 0.30),
    ("Gabriele Hößl", -0.6, 0.25),
    ("Dieter Käßmann", 0.2, 0.20),
    ("Martina Lübke", 0.9, 0.15),
]

# Guests: name, skill, the evenings (1-based) on which they come.
GUESTS = [
    ("Gast Özlem Celik", 0.3, [4]),
    ("Gast Lüder Nöll", -0.2, [9]),
    ("Gast Mareike Töpfer", 0.5, [12, 13]),
    ("Gast Bernd Grüßer", -0.4, [17, 19]),
]

# Games the club plays: name, fewest and most players, mean points, spread
# of points for one unit of skill, spread of luck, lowest and highest
# possible points.
GAMES = [
    ("Siedler", 3, 4, 7.5, 1.2, 1.3, 2, 10),
    ("Carcassonne", 3, 5, 110.0, 18.0, 20.0, 30, 250),
    ("Kniffel", 3, 6, 230.0, 20.0, 35.0, 90, 375),
    ("Wizard", 3, 6, 80.0, 45.0, 55.0, -90, 400),
    ("Zug um Zug", 3, 5, 105.0, 16.0, 18.0, 25, 220),
    ("Qwixx", 3, 5, 45.0, 12.0, 14.0, -10, 120),
    ("Skat-Liste (36 Spiele)", 3, 3, 850.0, 260.0, 300.0, -400, 2500),
    ("Mensch ärgere dich nicht", 4, 4, 2.0, 0.9, 1.1, 0, 4),
]

EVENINGS = 20
ROUNDS_PER_EVENING = 2
TABLES_PER_ROUND = 3
FIRST_EVENING = datetime.date(2024, 1, 12)  # a Friday; every second Friday


def weights(n):
    """Weights of the places 1..n of a game: highest in the middle."""
    return [min(i, n + 1 - i) for i in range(1, n + 1)]


def play(rng, game, seats):
    """Points of every seat (a list of (name, skill)), best first."""
    _, _, _, mean, skill_spread, luck_spread, lowest, highest = game
    while True:
        points = []
        for name, skill in seats:
            value = mean + skill * skill_spread + rng.bell() * luck_spread
            points.append((min(highest, max(lowest, int(round(value)))), name))
        # Score sheets list the winner first; equal points in seat order.
        points.sort(key=lambda entry: -entry[0])
        total = sum(w * p for w, (p, _) in zip(weights(len(points)), points))
        if total > 0:  # a game needs a reference value above zero
            return points


def season():
    rng = SplitMix64(20240112)
    lines = [
        "* Spieletreff Lindenhof - Saisonwertung 2024",
        "* %d Spieleabende mit je %d Runden an %d Tischen."
        % (EVENINGS, ROUNDS_PER_EVENING, TABLES_PER_ROUND),
        "* Je Partie: Titel, Zahl der Spieler, dann Punkte und Name,",
        "* der Sieger zuerst. Jede Datenzeile beginnt mit einem Leerzeichen.",
    ]
    for evening in range(1, EVENINGS + 1):
        date = FIRST_EVENING + datetime.timedelta(days=14 * (evening - 1))
        lines.append("*")
        lines.append("* Spieleabend %d am %s" % (evening, date.strftime("%d.%m.%Y")))
        present = [(name, skill) for name, skill, chance in MEMBERS
                   if rng.unit() < chance]
        guests = [(name, skill) for name, skill, days in GUESTS if evening in days]
        for round_number in range(1, ROUNDS_PER_EVENING + 1):
            # A round seats everyone at most once; a guest plays one round.
            pool = list(present)
            rng.shuffle(pool)
            if round_number == 1:
                pool = guests + pool
            for table in range(1, TABLES_PER_ROUND + 1):
                game = GAMES[rng.below(len(GAMES))]
                size = rng.between(game[1], game[2])
                seats, pool = pool[:size], pool[size:]
                assert len(seats) == size, "too few players on evening %d" % evening
                points = play(rng, game, seats)
                number = (round_number - 1) * TABLES_PER_ROUND + table
                title = "%s Tisch %d: %s" % (date.strftime("%d.%m."), number, game[0])
                assert len(title) <= 50, title
                lines.append(" " + title)
                lines.append(" %d" % len(points))
                for value, name in points:
                    lines.append(" %d %s" % (value, name))
    lines.append("* Ende der Saison")
    return lines


def main():
    if len(sys.argv) > 2 or (len(sys.argv) == 2 and sys.argv[1].startswith("-")):
        sys.stdout.write(__doc__)
        sys.exit(0 if sys.argv[1] in ("-h", "--help") else 2)
    output = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "examples", "SAISON.DAT")
    data = b"".join(line.encode("cp437") + b"\r\n" for line in season())
    with open(output, "wb") as out:
        out.write(data)


if __name__ == "__main__":
    main()
