// cmi5: not yet connected; the lesson runs as on any page.
export async function connect() {
  console.warn('exhibit: learning platform (cmi5): this player does not report to cmi5 platforms yet');
  return null;
}
