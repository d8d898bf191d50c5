"""Code shared by the asset generators under tools/ (each generator puts tools/ on its path)."""
