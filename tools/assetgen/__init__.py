"""Scrap Rush's own art and sound generator: shapes drawn in code, sounds synthesised."""
